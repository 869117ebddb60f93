/*
 * Turns short text rows into the scene tree of a stage: floors, gates, obstacles, rewards, routes,
 * the hero's carrier and the move pad. parseStages or defaultStage fills a StageDesc, and
 * buildStage makes nodes of it. Its rows go through addRows, which places the items, and
 * buildItem, which offers each token to four builders in turn. Components refer to objects by
 * paths from the root, so a node's name, its parent and the path strings must change together. The
 * run goes toward negative z. Errors travel in one string that must start empty; once it is set,
 * addRows adds nothing more.
 */
#include "Stage.h"

#include <cmath>
#include <sstream>

#include "Models.h"

namespace stagegen {

namespace {

constexpr float kRowGap = 14;    // z distance between two rows of props
constexpr float kFirstRow = 24;  // z distance of the first row from the start
constexpr float kFlight = 60;    // length of the sword flight leg
// Length of one loop piece and also the offset between the two, so that roadB starts exactly where
// roadA ends.
constexpr float kLoopLength = 74.9f;
// The underworld's floor has its top at y = -8, and its props stand at the same height.
constexpr float kDiFuDepth = 8;

}  // namespace

// Keeps empty fields, so positions still count: "stove::3" gives "stove", "" and "3". The result
// has at least one element, even for an empty string, which lets buildItem read a[0] without a
// check.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string trim(const std::string& s) {
    // The carriage return is in the set because getline leaves it at the end of lines from files
    // with Windows line endings.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    // Cannot be npos here: a character outside the set was already found from the front.
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

Node heroBody() {
    Node player("player");
    player.layer = "Player";
    // Half of the collider's height of 1.2, so the bottom of the box rests at y = 0, the top of
    // the floor.
    player.at(0, 0.6f, 0);
    // Solid, so the floor carries the falling hero; triggers still report it.
    player.collider = {
        {"shape", "box"}, {"size", {0.8f, 1.2f, 0.8f}}, {"center", {0, 0, 0}}, {"trigger", false}};
    player.body = {{"kinematic", true}, {"useGravity", true}};
    Node shadow("shadow");
    // With the player at 0.6 this puts the shadow at 0.05, just above the floor, where it does not
    // sink into the surface.
    shadow.at(0, -0.55f, 0).shape("cylinder", 0.9f, 0.02f, 0.9f, "#00000060");
    player.add(std::move(shadow));
    return player;
}

Node runCamera() {
    Node camNode("nodeCamera");
    Node cam("mainCamera");
    // Positive z is behind the hero, since the run goes toward negative z; the half turn makes the
    // camera face along the run.
    cam.at(0, 9.5f, 9.0f).rotated(35, 180, 0);
    cam.extra["camera"] = {{"fov", 55}, {"near", 0.3f}, {"far", 300}};
    camNode.add(std::move(cam));
    return camNode;
}

Node stageLight() {
    Node light("Directional Light");
    light.rotated(50, 150, 0);
    light.extra["light"] = {
        {"type", "directional"}, {"color", "#FFFFFF"}, {"intensity", 0.7f}, {"shadows", true}};
    return light;
}

// The references are full paths, so the pad must be added directly under the root, beside a
// playerParent that holds the player. Renaming a node here means changing its reference too.
Node movePad(const std::string& component) {
    Node pad("moveController");
    Node bg("controllerBg");
    bg.active = false;
    pad.add(std::move(bg));
    pad.add(Node("controllerBtn"));
    pad.comp(component, {{"controllerBg", objRef("moveController/controllerBg")},
                         {"controllerBtn", objRef("moveController/controllerBtn")},
                         {"target", objRef("playerParent/player")}});
    return pad;
}

// The path must be the one the node will have in the finished tree, because the component's
// references are built from it. personRoot stays an empty mount, turned to face the coming hero.
Node captiveProp(const std::string& name, const std::string& path, const std::string& component, int npc,
                 int hp) {
    Node n(name);
    n.layer = "Prop";
    n.trigger(1.4f, 2.2f, 1.4f, 1.1f);
    n.add(Node("personRoot").rotated(0, 180, 0));
    Node blood("nodeBlood");
    blood.at(0, 2.4f, 0).add(Node("back").box(1.5f, 0.18f, 0.04f, color::navy));
    Node fill("fill");
    // The fill's origin is the left end of the bar: the bar is 1.44 wide and sits 0.72 to the
    // right, so it covers 0 to 1.44 in the fill's space. Scaling the fill in x therefore shrinks
    // the bar toward the left instead of toward its middle.
    fill.at(-0.72f, 0, -0.03f);
    fill.add(Node("bar").at(0.72f, 0, 0).box(1.44f, 0.14f, 0.04f, color::gain));
    blood.add(std::move(fill));
    n.add(std::move(blood));
    Node fx("effectRoot");
    static const char* cols[] = {"#ADB5BD", "#06D6A0", "#F15BB5", "#FFD166", "#00BBF9"};
    // Five discs on one spot, from 1.6 wide for state0 down to 0.8 for state4, so that each larger
    // one shows as a ring around the next.
    for (int i = 0; i < 5; ++i)
        fx.add(Node("state" + std::to_string(i))
                   .at(0, 0.05f, 0)
                   .shape("cylinder", 1.6f - 0.2f * i, 0.04f, 1.6f - 0.2f * i, cols[i]));
    n.add(std::move(fx));
    n.add(modelkit::cage(0.75f, 2.3f));
    n.comp(component, {{"helpNpcId", npc},
                       {"nodeBlood", objRef(path + "/nodeBlood")},
                       {"transBloodSlider", objRef(path + "/nodeBlood/fill")},
                       {"personRoot", objRef(path + "/personRoot")},
                       {"effectRoot", objRef(path + "/effectRoot")},
                       {"initHp", hp}});
    return n;
}

namespace {

// Index 0 holds the kind, so arguments start at 1. A missing or empty argument gives the default,
// which lets a token skip one: "stove::3" keeps 5 hits and sets the second argument to 3. Other
// text must start with a number, or std::stoi throws.
int argInt(const std::vector<std::string>& a, size_t i, int def) {
    if (i >= a.size() || a[i].empty()) return def;
    return std::stoi(a[i]);
}

// Builds the look and the trigger but no component; the caller adds that. At 2.0 wide, a pair
// standing at -1.1 and 1.1 covers 0.1 to 2.1 on either side, which leaves a gap of 0.2 in the
// middle.
Node gatePanel(const std::string& name, const std::string& label, bool gain) {
    Node n(name);
    n.layer = "Prop";
    n.trigger(2.0f, 2.6f, 0.5f, 1.3f);
    n.add(gateLook(label, gain));
    return n;
}

Node gameFont(const std::string& name, const std::string& path, int initNum, const StageKeys& keys) {
    Node n(name);
    json digits = json::array();
    // The order matters: the prefab at index d shows digit d.
    for (int d = 0; d < 10; ++d) digits.push_back(assetKey(keys.digitPrefix + std::to_string(d) + ".prefab"));
    n.add(textNode("text", "0", 0.6f, color::energy).rotated(0, 180, 0));
    n.comp("GameFont", {{"perfabList", digits},
                        {"text", objRef(path + "/text")},
                        {"initNum", initNum},
                        {"bUseText", false}});
    return n;
}

Node pillar(const std::string& name, const std::string& path, int hp, int cap, const StageKeys& keys,
            const std::string& component = "GameObstacleHit") {
    Node n(name);
    n.layer = "Prop";
    n.trigger(1.3f, 3.0f, 1.3f, 1.5f);
    Node turn("turnItem");
    // The column is stretched to three times its height here, and topItem is scaled by a third
    // below to cancel it. A cap mounted on topItem keeps its proportions; changing one factor
    // means changing the other.
    turn.scaled(1, 3, 1);
    turn.add(pillarBed("bed0"));
    Node top("topItem");
    top.scaled(1, 1.0f / 3, 1);
    turn.add(std::move(top));
    n.add(std::move(turn));
    n.add(gameFont("number", path + "/number", 0, keys).at(0, 3.8f, 0));
    n.add(modelkit::blobShadow(0.95f));
    // The power reward is a twentieth of the hit points, rounded down but at least 1: 50 gives 2,
    // and 10 gives 1 instead of 0. The cap is passed on as an id, while topItem itself stays
    // empty.
    n.comp(component, {{"turnItem", objRef(path + "/turnItem")},
                       {"topItem", objRef(path + "/turnItem/topItem")},
                       {"bedItems", json::array({objRef(path + "/turnItem/bed0")})},
                       {"numberScript", objRef(path + "/number")},
                       {"initHp", hp},
                       {"deadAddPower", std::max(1, hp / 20)},
                       {"topItemId", cap},
                       {"bedNum", 6}});
    return n;
}

// A prop's token taken apart: its kind, its arguments, its object name and path.
struct PropToken {
    // These are references to buildItem's locals and parameters, and k is the first element of a.
    // A PropToken must not outlive that call, and a must not change while it is in use.
    const std::string& k;
    const std::vector<std::string>& a;
    const std::string& name;
    const std::string& path;
    const StageKeys& keys;
};

// Whether a builder knew the kind, and whether it built it.
enum class Built { NotMine, Yes, Failed };

// The doors the hero walks through: weapon rate, range and lanes, partners, role level, the loop stage's words and tip.
Built gateItem(const PropToken& prop, Node& n, std::string& error) {
    // Gates replace n as a whole, which is why position and movement are applied by buildItem
    // after the builders have run.
    const auto& [k, a, name, path, keys] = prop;
    if (k == "rate+" || k == "rate-" || k == "range+" || k == "range-") {
        // The last character gives the sign and the prefix gives the property: "range-" yields a
        // loss gate labelled "射程-1" with bAdd false. An optional first argument becomes skillName.
        bool gain = k.back() == '+';
        bool rate = k.rfind("rate", 0) == 0;
        std::string label = std::string(rate ? "射速" : "射程") + (gain ? "+1" : "-1");
        n = gatePanel(name, label, gain);
        n.comp(rate ? "GamePropBulletRate" : "GamePropBulletRange",
               {{"bAdd", gain}, {"skillName", a.size() > 1 ? a[1] : ""}});    } else if (k == "num") {
        // The arguments are the number to add and then the bullet id: "num:2" is labelled "弹道+2"
        // and uses bullet id 0.
        int add = argInt(a, 1, 1);
        n = gatePanel(name, "弹道+" + std::to_string(add), true);
        n.comp("GamePropBulletNum", {{"addNum", add}, {"bulletId", argInt(a, 2, 0)}});    } else if (k == "base") {
        // The order is the reverse of num's: the bullet id comes first and the level points
        // second.
        n = gatePanel(name, "伙伴", true);
        n.comp("GamePropBaseBulletNum", {{"levelPoint", argInt(a, 2, 1)}, {"bulletId", argInt(a, 1, 0)}});    } else if (k == "role") {
        int pts = argInt(a, 1, 1);
        n = Node(name);
        n.layer = "Prop";
        n.trigger(1.6f, 1.5f, 1.6f, 0.75f);
        n.add(modelkit::levelPad("等级+" + std::to_string(pts)));
        n.comp("GameRoleLevel", {{"levelPoint", pts}});    } else if (k == "word") {
        int w = argInt(a, 1, 0);
        static const char* words[] = {"临", "兵", "斗", "者"};
        // The panel's own label stays empty. The four word signs are built inactive and handed
        // over as a list, so that the component has them at hand; wordId tells it which word this
        // door stands for.
        n = gatePanel(name, "", true);
        json list = json::array();
        for (int i = 0; i < 4; ++i) {
            Node sign = textNode("word" + std::to_string(i + 1), words[i], 1.2f, color::coin);
            sign.at(0, 1.4f, 0.1f).rotated(0, 180, 0);
            sign.active = false;
            n.add(std::move(sign));
            // Names count from 1 but the list from 0, so word1 is at index 0.
            list.push_back(objRef(path + "/word" + std::to_string(i + 1)));
        }
        n.comp("GamePropLoopStageDoor", {{"wordId", w}, {"wordList", list}});    } else if (k == "tip") {
        n = gatePanel(name, "?", true);
        n.comp("GamePropLoopStageTipDoor");    } else {
        return Built::NotMine;
    }
    return Built::Yes;
}

// What stands in the hero's way: spikes, the spinning board, walls, the hold and the lane wall.
Built obstacleItem(const PropToken& prop, Node& n, std::string& error) {
    // Unlike the gates, these kinds fill in the node they are given, which already carries its
    // name.
    const auto& [k, a, name, path, keys] = prop;
    if (k == "spikes") {
        n.layer = "Prop";
        n.trigger(1.6f, 0.6f, 1.6f, 0.3f);
        n.add(modelkit::spikeTrap());
        // Any value other than 0 turns bRotSelf on: "spikes:1" sets it, plain "spikes" does not.
        n.comp("GameObstacleJianCi", {{"bRotSelf", argInt(a, 1, 0) != 0}});    } else if (k == "board") {
        n.layer = "Prop";
        n.trigger(3.0f, 1.2f, 0.4f, 0.6f);
        n.add(modelkit::spinBar(3.0f));
        n.comp("GameObstacleBoard");    } else if (k == "wall") {
        n.layer = "Prop";
        n.trigger(2.0f, 1.6f, 0.4f, 0.8f);
        n.add(modelkit::brickWall(2.0f, 1.6f, 0.4f));
        n.comp("GameObstacleWall");    } else if (k == "deadwall") {
        n.layer = "Prop";
        n.tag = "WallDead";
        n.trigger(1.8f, 2.0f, 0.5f, 1.0f);
        n.add(modelkit::deadWall(1.8f, 2.0f, 0.5f));
        // Deadly to the hero; like any wall it stops the bullets.
        n.comp("GameObstacleWall");    } else if (k == "hold") {
        // Holds the run while the hero stands in it; pair it with "~" so that it slides off the hero
        // (at most 1.76 wide, so that it clears every lane at the ends of its slide).
        float w = a.size() > 1 && !a[1].empty() ? std::stof(a[1]) : 1.2f;
        // Checked before n is touched. "hold" and "hold:" are 1.2 wide, while "hold:1.8" is
        // refused and the whole build stops with this message.
        if (w > 1.76f) {
            error = "hold wider than 1.76";
            return Built::Failed;
        }
        n.layer = "StopForwardWall";
        n.trigger(w, 2.0f, 0.4f, 1.0f);
        n.add(Node("barrier").at(0, 1.0f, 0).box(w, 1.6f, 0.08f, "#9B5DE570"));
        n.add(Node("postL").at(-w / 2, 1.0f, 0).box(0.12f, 2.0f, 0.12f, color::power));
        n.add(Node("postR").at(w / 2, 1.0f, 0).box(0.12f, 2.0f, 0.12f, color::power));
        n.add(Node("bar").at(0, 2.0f, 0).box(w, 0.12f, 0.12f, color::power));    } else if (k == "sepwall") {
        // The wall is centred on its row, so half its length lies on either side. The default of
        // 20 reaches 10 each way and stops short of the neighbouring rows 14 away; 28 would just
        // reach them.
        float len = static_cast<float>(argInt(a, 1, 20));
        n.layer = "SeparateWall";
        n.trigger(0.6f, 1.0f, len, 0.5f);
        n.add(Node("wall").at(0, 0.5f, 0).box(0.3f, 1.0f, len, "#A8DADC"));    } else {
        return Built::NotMine;
    }
    return Built::Yes;
}

// What the bullets hit for a reward: pillars, the magic hats, the waiter, the stove, captives and their walls.
Built targetItem(const PropToken& prop, Node& n, std::string& error) {
    const auto& [k, a, name, path, keys] = prop;
    if (k == "pillar") {
        n = pillar(name, path, argInt(a, 1, 50), argInt(a, 2, 1), keys);    } else if (k == "hats") {
        int hp = argInt(a, 1, 40);
        // Commas separate the amounts because the bar and the colon have already been used up by
        // addRows and buildItem. The number of amounts sets the number of hats.
        std::vector<std::string> coins = split(a.size() > 2 ? a[2] : "10,20,30", ',');
        n.layer = "Prop";
        json hats = json::array(), add = json::array();
        // Centres the group on the prop's x. Three hats stand at -1.5, 0 and 1.5, two at -0.75 and
        // 0.75, and a single one at 0.
        float gap = 1.5f, x0 = -gap * (coins.size() - 1) / 2;
        for (size_t i = 0; i < coins.size(); ++i) {
            std::string hn = "hat" + std::to_string(i);
            // Each hat has its own references, so its path is extended by its name, for example
            // ".../r2_0/hat1".
            std::string p = path + "/" + hn;
            Node hat(hn);
            hat.layer = "Prop";
            hat.at(x0 + gap * i, 0, 0).trigger(1.2f, 1.6f, 1.2f, 0.8f);
            Node model("nodeHat");
            model.add(Node("brim").at(0, 0.05f, 0).shape("cylinder", 1.1f, 0.1f, 1.1f, color::navy));
            model.add(Node("crown").at(0, 0.55f, 0).shape("cylinder", 0.7f, 1.0f, 0.7f, color::navy));
            model.add(Node("band").at(0, 0.2f, 0).shape("cylinder", 0.72f, 0.15f, 0.72f, color::loss));
            hat.add(std::move(model));
            Node chest("nodeBaoXiangRoot");
            chest.add(Node("box").at(0, 0.35f, 0).box(0.9f, 0.6f, 0.7f, "#B5651D"));
            chest.add(Node("lid").at(0, 0.7f, 0).box(0.95f, 0.15f, 0.75f, color::coin));
            chest.extra["animator"] = {{"states", {"idle", "kai"}}, {"default", "idle"}};
            hat.add(std::move(chest));
            Node fontRoot("nodeFontRoot");
            fontRoot.at(0, 1.9f, 0);
            fontRoot.add(gameFont("font", p + "/nodeFontRoot/font", 0, keys));
            hat.add(std::move(fontRoot));
            // Hats and group point at each other: the hat gets hatGroup, the group gets listHat.
            hat.comp("GamePropMagicHat", {{"hatGroup", objRef(path)},
                                          {"nodeHat", objRef(p + "/nodeHat")},
                                          {"nodeFontRoot", objRef(p + "/nodeFontRoot")},
                                          {"nodeBaoXiangRoot", objRef(p + "/nodeBaoXiangRoot")},
                                          {"text", objRef(p + "/nodeFontRoot/font")}});
            n.add(std::move(hat));
            // The two lists are parallel, so the amount at index i belongs to the hat at index i.
            // Add to both in the same step.
            hats.push_back(objRef(p));
            add.push_back(std::stoi(coins[i]));
        }
        n.comp("GamePropMagicHatGroup", {{"listHat", hats}, {"listAddCoin", add}, {"initHp", hp}});    } else if (k == "waiter") {
        n.layer = "Prop";
        n.trigger(1.4f, 2.8f, 1.4f, 1.4f);
        n.add(Node("personRoot").rotated(0, 180, 0));
        Node blood("nodeBlood");
        blood.at(0, 3.2f, 0).add(Node("bar").box(1.4f, 0.14f, 0.05f, color::loss));
        n.add(std::move(blood));
        n.add(gameFont("font", path + "/font", 0, keys).at(0, 3.7f, 0));
        // The argument gives the hit points, 60 when left out. personRoot is an empty mount here,
        // as it is in captiveProp.
        n.comp("GamePropWaiter", {{"nodeBlood", objRef(path + "/nodeBlood")},
                                  {"personRoot", objRef(path + "/personRoot")},
                                  {"text", objRef(path + "/font")},
                                  {"initHp", argInt(a, 1, 60)}});    } else if (k == "stove") {
        n.layer = "Prop";
        n.trigger(1.8f, 2.2f, 1.8f, 1.1f);
        Node stove("hitNodeRoot");
        stove.add(Node("body").at(0, 0.8f, 0).shape("cylinder", 1.6f, 1.6f, 1.6f, "#9C6644"));
        stove.add(Node("lid").at(0, 1.75f, 0).shape("cylinder", 1.2f, 0.3f, 1.2f, "#7F5539"));
        // A stove of a special reward burns blue.
        stove.add(Node("fire")
                      .at(0, 2.1f, 0)
                      .shape("sphere", 0.6f, 0.6f, 0.6f, argInt(a, 3, 0) ? "#00BBF9" : "#FB5607"));
        n.add(std::move(stove));
        // The arguments are hits, explosion hits and reward id: "stove:5::2" gives 5, 0 and 2, and
        // the nonzero reward id is what turns the fire blue.
        n.comp("GamePropWheel", {{"hitNodeRoot", objRef(path + "/hitNodeRoot")},
                                 {"initHitNum", argInt(a, 1, 5)},
                                 {"explodeHitNum", argInt(a, 2, 0)},
                                 {"specillRewardId", argInt(a, 3, 0)}});    } else if (k == "captive") {
        int npc = argInt(a, 1, 1);
        n = captiveProp(name, path, "GamePropWomen", npc, argInt(a, 2, 100));    } else if (k == "captivewall") {
        // Hides the bar of the captive named in the argument (a sibling in the same row set).
        n.layer = "Prop";
        // Low, so the hero's feet pass through it and the bullets fly over it; clear of the floor.
        n.trigger(5.0f, 0.2f, 0.3f, 0.15f);
        // Expects the captive's full path. A stage's rows give just the short name, and addRows
        // puts the holder's path in front before the token gets here.
        n.comp("GamePropWomenWall", {{"womenRef", objRef(a.size() > 1 ? a[1] : "")}});    } else {
        return Built::NotMine;
    }
    return Built::Yes;
}

// What the hero picks up or rides: coins, bubbles, the bullet seal, the super gun, the ramp.
Built pickupItem(const PropToken& prop, Node& n, std::string& error) {
    const auto& [k, a, name, path, keys] = prop;
    if (k == "coin") {
        n.layer = "Prop";
        n.trigger(1.4f, 1.2f, 1.4f, 0.6f);
        n.add(modelkit::coin("coin").at(0, 0.6f, 0));
        n.comp("GamePropCoin", {{"addCoin", argInt(a, 1, 5)}});    } else if (k.size() == 7 && k.rfind("bubble", 0) == 0) {
        // The kind carries its own number, and that number also picks the component: "bubble3:80"
        // gets GameProp3 with hurtNum 80. "bubble5" fails with its own message, while "bubble12"
        // is too long for this branch and ends as an unknown prop.
        int p = k[6] - '0';
        if (p < 1 || p > 4) {
            error = "unknown bubble " + k;
            return Built::Failed;
        }
        n.layer = "Prop";
        n.trigger(1.4f, 1.4f, 1.4f, 1.0f);
        n.add(Node("bubbleParent").at(0, 1.0f, 0));
        n.add(Node("skillParent").at(0, 1.0f, 0));
        n.comp("GameProp" + std::to_string(p), {{"bubbleParent", objRef(path + "/bubbleParent")},
                                                {"skillParent", objRef(path + "/skillParent")},
                                                {"hurtNum", argInt(a, 1, 30)}});    } else if (k == "nobullet") {
        n.layer = "Prop";
        // As wide as the captive wall's trigger, so that it spans the lanes and is not tied to one
        // side.
        n.trigger(5.0f, 2.0f, 0.6f, 1.0f);
        n.add(Node("seal").at(0, 1.2f, 0).box(5.0f, 0.4f, 0.1f, "#FFBE0B80"));
        n.add(textNode("label", "封", 0.8f, color::loss).at(0, 1.2f, 0.1f).rotated(0, 180, 0));
        n.comp("GamePropNoBullet");    } else if (k == "supergun") {
        n.layer = "Prop";
        n.trigger(1.2f, 1.2f, 1.2f, 0.6f);
        n.add(Node("gun").at(0, 0.6f, 0).box(0.4f, 0.4f, 1.2f, color::power));
        n.comp("GamePropSuperGun");    } else if (k == "ramp") {
        n.layer = "Prop";
        Node jump("nodeJump");
        jump.at(0, 0.25f, 0).rotated(-12, 0, 0).box(2.4f, 0.2f, 2.6f, color::energy);
        n.add(std::move(jump));
        n.comp("GameRoadRamp", {{"nodeJump", objRef(path + "/nodeJump")}, {"bNeedJump", true}});
        Node kick("jumpTrigger");
        kick.layer = "Prop";
        // The ramp's only trigger, on a child of its own, 1.0 further along the run than the
        // middle of the board, so it is met near the far end.
        kick.at(0, 0.5f, -1.0f).trigger(2.4f, 1.0f, 0.6f, 0);
        kick.comp("GameRoadRampJump");
        n.add(std::move(kick));
    } else {
        return Built::NotMine;
    }
    return Built::Yes;
}

// One prop of a row, at x; its object path is prefix + its name.
Node buildItem(const std::string& token, const std::string& name, const std::string& path, float x,
               const StageKeys& keys, std::string& error) {
    // A leading "~" adds sideways movement to any kind. It has to come off before the split, or
    // the kind would read "~pillar" and no builder would know it.
    std::string t = token;
    bool moving = false;
    if (!t.empty() && t[0] == '~') {
        moving = true;
        t = t.substr(1);
    }
    std::vector<std::string> a = split(t, ':');
    Node n(name);
    PropToken prop{a[0], a, name, path, keys};
    Built built = Built::NotMine;
    // The first builder that knows the kind ends the search, and a builder that answers NotMine
    // has not touched n. Inside this unnamed namespace gateItem means the builder above, not the
    // exported function of that name further down.
    for (auto build : {gateItem, obstacleItem, targetItem, pickupItem}) {
        built = build(prop, n, error);
        if (built != Built::NotMine) break;
    }
    if (built == Built::NotMine) {
        // On an error the returned node is not a usable prop; callers must look at error before
        // they add it.
        error = "unknown prop '" + a[0] + "'";
        return n;
    }
    if (built == Built::Failed) return n;
    // Sets x alone; height and distance along the run are left to the caller.
    n.pos.x = x;
    if (moving) {
        n.comp("GamePropHorizontalMove", {{"bOpenMove", true}, {"bBeginLeft", true}});
    }
    return n;
}

// Props of a list of rows under a holder; row r stands at z0 - r * gap.
void addRows(Node& holder, const std::string& holderPath, const std::vector<std::string>& rows, float z0,
             float y, const StageKeys& keys, std::string& error) {
    // Also stops at once when error was set by an earlier call, so the first message survives and
    // buildStage need not check between its calls.
    for (size_t r = 0; r < rows.size() && error.empty(); ++r) {
        std::vector<std::string> items = split(rows[r], '|');
        // With z0 = -24 the rows stand at -24, -38, -52 and so on.
        float z = z0 - kRowGap * r;
        for (size_t i = 0; i < items.size(); ++i) {
            std::string tok = trim(items[i]);
            // An empty slot still counts toward the row's size and numbering: " | coin" puts the
            // coin on the right at 1.1 and names it r0_1.
            if (tok.empty()) continue;
            float x = 0;
            size_t atPos = tok.find('@');
            if (atPos != std::string::npos) {
                // An explicit x wins over the lanes: "pillar:200@-1.3" stands at -1.3. The suffix
                // is cut off next, so that it does not end up in the last argument. Without it, a
                // lone item and rows of more than three items stay at 0.
                x = std::stof(tok.substr(atPos + 1));
                tok = tok.substr(0, atPos);
            } else if (items.size() == 2) {
                x = i == 0 ? -1.1f : 1.1f;
            } else if (items.size() == 3) {
                // Gives -1.6, 0 and 1.6 from left to right.
                x = -1.6f + 1.6f * i;
            }
            // Names count rows and slots from 0, so the second item of the first row is r0_1. This
            // is the short name that a captivewall token uses. The error message below counts rows
            // from 1 instead.
            std::string name = "r" + std::to_string(r) + "_" + std::to_string(i);
            // Captive walls refer to the captive of the same row by its short name.
            if (tok.rfind("captivewall:", 0) == 0) tok = "captivewall:" + holderPath + "/" + tok.substr(12);
            // The path given here must match where the node is added below, since the prop's
            // references are built from it.
            Node n = buildItem(tok, name, holderPath + "/" + name, x, keys, error);
            if (!error.empty()) {
                error = "row " + std::to_string(r + 1) + ": " + error;
                return;
            }
            n.pos.y = y;
            n.pos.z = z;
            holder.add(std::move(n));
        }
    }
}

// Makes just the point nodes, named p0, p1 and so on. The component that lists them is added by
// addRoute, which knows the full path.
Node routeSegment(const std::string& name, const std::vector<Vec>& points, bool curved) {
    Node seg(name);
    json list = json::array();
    for (size_t i = 0; i < points.size(); ++i) {
        Node p("p" + std::to_string(i));
        p.pos = points[i];
        seg.add(std::move(p));
    }
    (void)curved;
    return seg;
}

// rootName doubles as the start of the reference paths ("route/seg0/p0"), so root has to be the
// top of the tree and not some inner node.
void addRoute(Node& root, const std::string& rootName, const std::vector<Vec>& points) {
    Node r(rootName);
    Node seg = routeSegment("seg0", points, false);
    json list = json::array();
    for (size_t i = 0; i < points.size(); ++i)
        list.push_back(objRef(rootName + "/seg0/p" + std::to_string(i)));
    seg.comp("GamePoints", {{"pointNodes", list}, {"bCurved", false}});
    r.add(std::move(seg));
    root.add(std::move(r));
}

Node carrier(const StageDesc& d, bool ghost) {
    Node c("playerParent");
    Node player = heroBody();
    Node sword("feijian");
    sword.active = false;
    sword.layer = "Player";
    // Undoes the player's height of 0.6, so the sword lies at the level of the hero's feet. It
    // starts inactive.
    sword.at(0, -0.6f, 0).trigger(1.2f, 0.6f, 2.6f, 0);
    sword.add(swordLook());
    sword.comp("GameFeijian");
    player.add(std::move(sword));
    player.comp("GamePlayer", {{"customShadowObject", objRef("playerParent/player/shadow")},
                               {"mainCamera", objRef("playerParent/nodeCamera/mainCamera")},
                               {"feijian", objRef("playerParent/player/feijian")},
                               {"bulletNum", 1},
                               {"bulletRangeLevel", 1},
                               {"bulletRateLevel", 1}});
    c.add(std::move(player));
    c.add(runCamera());
    // These paths name objects that stand beside the carrier under the root. buildStage adds each
    // of them in every kind of stage, under exactly these names.
    json fields = {{"playerRef", objRef("playerParent/player")},
                   {"posNodeRoot", objRef("route")},
                   {"speedForward", d.speed},
                   {"nodeCamera", objRef("playerParent/nodeCamera")},
                   {"obstacleTop", objRef("obstacleTop")},
                   {"posNodeRootDiFu", objRef("routeDiFu")}};
    // The ghost kind takes the same fields plus the three roads, and a different component.
    if (ghost) {
        fields["runningRoad"] = objRef("roads/roadA");
        fields["runForwardRoad"] = objRef("roads/roadB");
        fields["normalRoad"] = objRef("roads/roadNormal");
        c.comp("GamePlayerParentForGhostWall", fields);
    } else {
        c.comp("GamePlayerParent", fields);
    }
    return c;
}

}  // namespace

// Reads a line-based format: "stage <id> key=value ..." opens a stage, and later lines are its
// rows. On an error it returns the stages read so far with error set, so the caller must check
// error and not just the result.
std::vector<StageDesc> parseStages(const std::string& text, std::string& error) {
    std::vector<StageDesc> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Points at the list that the next row goes to, inside the last stage in out.
    std::vector<std::string>* rows = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t.rfind("stage ", 0) == 0) {
            std::istringstream ws(t.substr(6));
            StageDesc d;
            ws >> d.id;
            std::string kv;
            while (ws >> kv) {
                size_t eq = kv.find('=');
                if (eq == std::string::npos) {
                    // The stage whose header failed is not in the result, because it is pushed
                    // after its header has been read in full.
                    error = "line " + std::to_string(lineNo) + ": expected key=value";
                    return out;
                }
                std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
                if (k == "speed") {
                    d.speed = std::stof(v);
                } else if (k == "kind") {
                    d.kind = v;
                } else {
                    error = "line " + std::to_string(lineNo) + ": unknown key " + k;
                    return out;
                }
            }
            out.push_back(d);
            // Must be set again right after the push: growing the vector can move the stages and
            // leave the old pointer dangling.
            rows = &out.back().rows;
        } else if (out.empty()) {
            error = "line " + std::to_string(lineNo) + ": rows before the first stage";
            return out;
        } else if (t == "difu:") {
            // The two markers redirect all following rows until the next marker or stage. No
            // marker leads back to the main rows, so those have to come first.
            rows = &out.back().difuRows;
        } else if (t == "loop:") {
            rows = &out.back().loopRows;
        } else {
            // rows is not null here, because a non-empty out means that a stage header has set it.
            rows->push_back(t);
        }
    }
    return out;
}

StageDesc defaultStage(const std::string& id, int number, bool difu, bool ghost, bool noBullet) {
    StageDesc d;
    d.id = id;
    // Speed grows by 0.1 per stage number and levels off at 20: number 5 runs at 9.5, number 20
    // and above at 11.
    d.speed = 9.0f + std::min(number, 20) * 0.1f;
    // Hit points grow without a cap: number 5 gives 80, and h2 gives 160 for the tougher pillars.
    int hp = 20 + number * 12;
    std::string h = std::to_string(hp), h2 = std::to_string(hp * 2);
    // This kind wins over the other two flags: it returns early, so difu and noBullet have no
    // effect with it.
    if (ghost) {
        d.kind = "ghost";
        d.rows = {"rate+ | range+",      "pillar:" + h, "num:1 | coin:5",
                  "pillar:" + h2 + ":2", "role:1",      "coin:10 | coin:10"};
        // Words 1 and 2 on the left, 3 and 4 on the right: one pass takes 1 then 2, the next 3 then 4.
        d.loopRows = {"word:1 | word:3", "pillar:" + h, "word:2 | word:4", "tip", "coin:5"};
        return d;
    }
    if (difu) d.kind = "difu";
    std::vector<std::string> beats = {"rate+ | range-",
                                      "pillar:" + h,
                                      "num:1 | rate-",
                                      "coin:5 | coin:5",
                                      "pillar:" + h2 + ":2",
                                      "role:1 | range+",
                                      "~pillar:" + h,
                                      "bubble" + std::to_string(1 + number % 4) + ":" + h,
                                      "pillar:" + h + " | pillar:" + h,
                                      "num:1 | coin:10"};
    // Eight rows at first, one more for every third number, twelve from number 12 on. Beyond ten
    // rows the beats start to repeat.
    int count = 8 + std::min(number, 12) / 3;
    // The stage number shifts the starting beat, so neighbouring stages differ. Number 5 has nine
    // rows: it begins with "role:1 | range+", wraps after the tenth beat and ends with the coins.
    for (int i = 0; i < count; ++i) d.rows.push_back(beats[(i + number) % beats.size()]);
    // The middle of the ordinary rows, so this has to run before the red gates are put in front;
    // with nine rows it goes in at index 4.
    if (noBullet) d.rows.insert(d.rows.begin() + d.rows.size() / 2, "nobullet");
    if (difu) {
        // Both sides of these three rows are losses, so the hero cannot choose a way around them.
        // They go in front of the beats and so take the first three places, at -24, -38 and -52.
        d.rows.insert(d.rows.begin(), {"range- | range-", "rate- | rate-", "range- | rate-"});
        d.difuRows = {"pillar:" + h2 + "@-1.3 | coin:20@0 | pillar:" + h2 + "@1.3", "coin:20 | coin:20",
                      "role:2@0", "pillar:" + h + ":3@-1.3 | coin:30@0 | pillar:" + h + ":3@1.3"};
    }
    return d;
}

// Gives the panel without a component, so the caller has to add the behaviour.
Node gateItem(const std::string& name, const std::string& label, bool gain) {
    return gatePanel(name, label, gain);
}

Node pillarItem(const std::string& name, const std::string& path, int hp, int cap, const StageKeys& keys,
                const std::string& component) {
    return pillar(name, path, hp, cap, keys, component);
}

// Takes a bare token: "@x" and short captive names are resolved in addRows and not here, so x is a
// parameter and a captivewall needs the full path. The caller sets y and z, and must discard the
// node when error is set.
Node stageItem(const std::string& token, const std::string& name, const std::string& path, float x,
               const StageKeys& keys, std::string& error) {
    return buildItem(token, name, path, x, keys, error);
}

// Built from a default StageDesc, so it has the default speed. Its references still name route,
// routeDiFu and obstacleTop, which the surrounding scene has to provide.
Node playerParentModel() {
    StageDesc d;
    return carrier(d, false);
}

// error must be empty on entry. When a row fails, the tree comes back incomplete with error set,
// so the result may be used only after checking it.
Node buildStage(const StageDesc& d, const StageKeys& keys, std::string& error) {
    bool ghost = d.kind == "ghost";
    bool difu = d.kind == "difu";
    Node root("stage" + d.id);
    root.add(stageLight());

    // The distance from the start to the flight, with 24 left free after the last row: ten rows
    // give 174, and the last of them stands at 150.
    float propsLen = kFirstRow + kRowGap * static_cast<float>(d.rows.size()) + 10;
    Node top("obstacleTop");
    Node props("props");
    if (ghost) {
        // The loop: two road pieces that leapfrog until the words are read in order, then the real road.
        // The real road carries the route's last two nodes, so that wherever the solve lays it the run
        // goes on over its props into the sword flight.
        float loops = 8;
        // Eight loop lengths away, at -599.2, well clear of the two pieces that start at 0 and
        // -74.9.
        float normalZ = -kLoopLength * loops;
        float end = normalZ - propsLen;
        Node roads("roads");
        for (int p = 0; p < 2; ++p) {
            std::string rn = p == 0 ? "roadA" : "roadB";
            Node piece(rn);
            piece.at(0, 0, -kLoopLength * p);
            piece.add(floorBox("floor", 0, -kLoopLength, 0, p == 0 ? color::road : "#E9F5DB", true));
            // Drops the piece's own collider, since the invisible floor below carries the hero and
            // must not be doubled by a road that moves. back() is the floor just added, so this
            // has to come before propParent is added.
            piece.children.back().collider = nullptr;
            Node pp("propParent");
            // Both pieces get the same rows. The five default rows stand at -12 to -68, inside the
            // piece's 74.9; a sixth at -82 would already stick out into the next one.
            addRows(pp, "roads/" + rn + "/propParent", d.loopRows, -12, 0, keys, error);
            piece.add(std::move(pp));
            roads.add(std::move(piece));
        }
        Node normal("roadNormal");
        normal.at(0, 0, normalZ);  // moved into place when the loop is solved
        normal.add(floorBox("floor", 0, -propsLen - kFlight - 20, 0, color::road, true));
        normal.children.back().collider = nullptr;
        Node pp("propParent");
        addRows(pp, "roads/roadNormal/propParent", d.rows, -kFirstRow, 0, keys, error);
        normal.add(std::move(pp));
        // Children of the road and not of the route, so they move along when the road is put into
        // place.
        normal.add(Node("flightStart").at(0, 0, -propsLen));
        normal.add(Node("flightEnd").at(0, 0, -propsLen - kFlight));
        roads.add(std::move(normal));
        root.add(std::move(roads));
        // One invisible floor carries the hero the whole way.
        top.add(floorBox("floor", 10, end - kFlight - 20, 0, color::road, false));
        Node route("route");
        Node seg("seg0");
        seg.add(Node("p0"));
        // Written by hand because the points sit under two different parents, which addRoute
        // cannot express.
        seg.comp("GamePoints",
                 {{"pointNodes", json::array({objRef("route/seg0/p0"), objRef("roads/roadNormal/flightStart"),
                                              objRef("roads/roadNormal/flightEnd")})},
                  {"bCurved", false}});
        route.add(std::move(seg));
        root.add(std::move(route));
    } else {
        // With ten rows the props end at -174, the flight at -234 and the floor at -254, so 20 of
        // floor remain past the flight.
        float end = -propsLen;
        if (difu) {
            // Comes to -72: the three red gates end at -52, the next row is at -66, and the split
            // lies 6 beyond it.
            float split = -(kFirstRow + kRowGap * 3 + 6);
            top.add(floorBox("floor", 10, end - kFlight - 20, 0, color::road));
            addRows(props, "obstacleTop/props", d.rows, -kFirstRow, 0, keys, error);
            addRoute(root, "route", {{0, 0, 0}, {0, 0, split}, {0, 0, end}, {0, 0, end - kFlight}});
            // The underworld continues below, from index 4 of the extended route.
            float dz0 = split - 10;
            // The same sum as propsLen, for the lower rows: four rows give 90, so with the start
            // at -82 the lower props end at -172 and the flight at -232.
            float dLen = kFirstRow + kRowGap * static_cast<float>(d.difuRows.size()) + 10;
            Node under("underworld");
            Node floor = floorBox("floor", 10, dz0 - dLen - kFlight - 20, -kDiFuDepth, color::underworld);
            under.add(std::move(floor));
            Node land("landing");
            land.layer = "DiFu";
            // The hero drops wherever the third red gate opened the way.
            land.at(0, -kDiFuDepth + 0.5f, (10 + dz0) / 2).trigger(6.0f, 1.0f, 10 - dz0, 0);
            under.add(std::move(land));
            Node uprops("props");
            addRows(uprops, "underworld/props", d.difuRows, dz0 - kFirstRow, -kDiFuDepth, keys, error);
            under.add(std::move(uprops));
            root.add(std::move(under));
            // Three points that take indices 4 to 6 after the four of route. If the number of
            // points in route changes, the index at which this part begins changes with it.
            addRoute(root, "routeDiFu", {{0, 0, dz0}, {0, 0, dz0 - dLen}, {0, 0, dz0 - dLen - kFlight}});
        } else {
            top.add(floorBox("floor", 10, end - kFlight - 20, 0, color::road));
            addRows(props, "obstacleTop/props", d.rows, -kFirstRow, 0, keys, error);
            addRoute(root, "route", {{0, 0, 0}, {0, 0, end}, {0, 0, end - kFlight}});
        }
    }
    // Moved in last, after addRows has filled it; the paths used there already assume this place
    // under obstacleTop. A ghost stage adds it empty, since its props hang on the roads.
    top.add(std::move(props));
    root.add(std::move(top));
    // Stages without an underworld get an empty node, so that the carrier's posNodeRootDiFu still
    // has an object to refer to.
    if (!difu) root.add(Node("routeDiFu"));
    root.add(carrier(d, ghost));
    root.add(movePad("MoveController"));
    return root;
}

}  // namespace stagegen
