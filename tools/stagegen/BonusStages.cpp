/*
 * Builds the node trees of two bonus stages from two fixed prop lists, plus the hero, follower,
 * bullet and damage-number models. bonusStage walks the chosen list, lets buildBonusItem turn an
 * entry into a prop under obstacleTop/props, then adds route, rail and drag pad. Components find
 * other nodes through path strings given to objRef, so a node's name and nesting must agree with
 * the paths that mention it. Errors arise in the shared stageItem and travel back in the error
 * string, which ends the build early.
 */
#include "BonusStages.h"

#include <algorithm>

#include "Models.h"
#include "Stage.h"

namespace stagegen {

namespace {

using modelkit::Figure;

// One prop of a bonus road: z (negative, ahead), x, kind and its numbers.
struct Item {
    float z;
    float x;
    std::string kind;  // num, base, range, rate, level, pillar, or a shared stage item token
    int a = 0;         // num: addNum, level: points, pillar: hit points, range/rate: 1 add 0 reduce
    int b = 0;         // num: bullet id, base: bullet id
};

// Props stop at -108, before this point. The route's last node lies 8 units past it, at -126, and
// the floor is asked for down to -148, so there is still road under the end of the run.
constexpr float kRoadEnd = -118;

// The weapon stage: gates that arm the hero and its followers, pillars that pay power and levels.
const std::vector<Item> kWeaponStage = {
    {-14, -1.1f, "num", 1},       {-14, 1.1f, "range", 1},    {-26, -1.1f, "level", 10},
    {-26, 1.1f, "rate", 0},       {-38, -1.2f, "pillar", 40}, {-38, 1.2f, "pillar", 60},
    {-50, 0, "base", 0, 1},       {-60, 0, "sepwall:14"},     {-60, 1.4f, "deadwall"},
    {-64, -1.3f, "captive:2:30"}, {-76, -1.1f, "level", 20},  {-76, 1.1f, "rate", 1},
    {-88, -1.1f, "num", 1, 2},    {-88, 1.1f, "base", 0, 1},  {-100, -1.2f, "pillar", 90},
    {-100, 1.2f, "pillar", 120},  {-108, 0, "level", 40},
};

// The basketball stage: the same kinds in its own order, more levels for the ring's balls.
const std::vector<Item> kBallStage = {
    {-14, -1.1f, "level", 10},   {-14, 1.1f, "num", 1},     {-26, 0, "base", 0, 1},
    {-38, -1.1f, "rate", 1},     {-38, 1.1f, "range", 0},   {-50, -1.2f, "pillar", 50},
    {-50, 1.2f, "pillar", 50},   {-60, 0, "sepwall:14"},    {-60, -1.4f, "deadwall"},
    {-64, 1.3f, "captive:2:30"}, {-76, -1.1f, "level", 15}, {-76, 1.1f, "num", 1, 3},
    {-88, -1.1f, "range", 1},    {-88, 1.1f, "level", 20},  {-100, -1.2f, "pillar", 100},
    {-100, 1.2f, "pillar", 80},  {-108, 0, "level", 30},
};

// A grey pillar of six layers with its hit points over it, paying more power than a normal one.
Node bonusPillar(const std::string& name, const std::string& path, int hp, const StageKeys& keys) {
    Node n = pillarItem(name, path, hp, 1, keys, "GameObstacleHitChallengeEasterEgg");
    // pillarItem has already attached the component under this type name, so the loop edits its
    // field in place. Adding a component here instead would leave two on the pillar.
    for (auto& [type, fields] : n.components)
        if (type == "GameObstacleHitChallengeEasterEgg") fields["deadAddPower"] = std::max(2, hp / 10);
    // A tenth of the hit points is paid out, by integer division and with a floor of 2: 40 gives 4
    // and 120 gives 12, while 15 would give 2.
    return n;
}

// The gate kinds overwrite n with the node from gateItem and then attach the component that
// carries the effect; the label is just text, so label and component fields must be changed
// together.
Node buildBonusItem(const Item& it, const std::string& name, const std::string& path, const StageKeys& keys,
                    std::string& error) {
    Node n(name);
    if (it.kind == "num") {
        n = gateItem(name, "弹道+" + std::to_string(it.a), true);
        n.comp("GamePropBulletNumChallengeEasterEgg", {{"addNum", it.a}, {"bulletId", it.b}});
    } else if (it.kind == "base") {
        n = gateItem(name, "伙伴+1", true);
        n.comp("GamePropBaseBulletNumChallengeEasterEgg", {{"bulletId", it.b}});
    } else if (it.kind == "range" || it.kind == "rate") {
        // Here a is a flag and not an amount: it picks the sign in the label, the gain or loss
        // look and the component's bAdd, which keeps the three in agreement.
        bool add = it.a != 0;
        std::string label = std::string(it.kind == "range" ? "射程" : "攻速") + (add ? "+" : "-");
        n = gateItem(name, label, add);
        n.comp(it.kind == "range" ? "GamePropBulletRangeChallengeEasterEgg"
                                  : "GamePropBulletRateChallengeEasterEgg",
               {{"bAdd", add}, {"skillName", ""}});
    } else if (it.kind == "level") {
        n = gateItem(name, "等级+" + std::to_string(it.a), true);
        n.comp("GameRoleLevelChallengeEasterEgg", {{"levelPoint", it.a}});
    } else if (it.kind == "pillar") {
        n = bonusPillar(name, path, it.a, keys);
    } else {
        // Whatever is not named above goes on as a whole token, for example "sepwall:14" or
        // "captive:2:30", so numbers for these kinds sit inside the string and a and b are
        // ignored. A misspelt kind also ends up here.
        n = stageItem(it.kind, name, path, it.x, keys, error);
    }
    // Set after the branches because they replace n as a whole; a position written earlier would
    // be lost. The height is left as the builder set it.
    n.pos.x = it.x;
    n.pos.z = it.z;
    return n;
}

// The references start with rootName, as in "route/seg1/p0", so the returned node has to hang
// directly under the template's root for them to resolve.
Node route(const std::string& rootName) {
    // A straight start, a faster curved leg, then the straight run to the end; the stage ends at the
    // second-to-last node.
    struct Leg {
        std::vector<float> zs;
        bool curved;
    };
    // Between legs there is a gap in z: the first ends at -30 and the second starts at -45. Points
    // run in falling z, the direction of travel.
    std::vector<Leg> legs = {
        {{0, -30}, false}, {{-45, -60, -75}, true}, {{-95, kRoadEnd, kRoadEnd - 8}, false}};
    Node r(rootName);
    for (size_t s = 0; s < legs.size(); ++s) {
        std::string sn = "seg" + std::to_string(s);
        Node seg(sn);
        json list = json::array();
        for (size_t i = 0; i < legs[s].zs.size(); ++i) {
            std::string pn = "p" + std::to_string(i);
            seg.add(Node(pn).at(0, 0, legs[s].zs[i]));
            list.push_back(objRef(rootName + "/" + sn + "/" + pn));
        }
        // The list keeps the order in which the points were added, so it must follow the run and
        // not be sorted by name.
        seg.comp("GamePoints", {{"pointNodes", list}, {"bCurved", legs[s].curved}});
        r.add(std::move(seg));
    }
    return r;
}

}  // namespace

// The prefix at is joined to the paths without a separator, so it has to be empty or end in a
// slash. The rail also refers to "route" and "obstacleTop" beside it, which the caller must place
// under the same parent.
Node bonusRail(bool ball, const std::string& at) {
    Node c("playerParent");
    Node player = heroBody();
    // Six muzzles, one per level, further out as the weapon grows.
    json muzzles = json::array();
    // Muzzle 1 sits at height 0.35 and z -0.62, muzzle 6 at 0.6 and -1.22. The array keeps this
    // order, so index 0 is gunPos1.
    for (int i = 1; i <= 6; ++i) {
        std::string m = "gunPos" + std::to_string(i);
        player.add(Node(m).at(-0.35f, 0.3f + 0.05f * i, -0.5f - 0.12f * i));
        muzzles.push_back(objRef(at + "playerParent/player/" + m));
    }
    // The ring of balls over the basketball hero: one more ball per level.
    Node ring("basketballRoot");
    // The ring is built for both stages because the hero's component refers to it either way; the
    // weapon stage just keeps it inactive.
    ring.active = ball;
    ring.at(0, 1.9f, 0);
    for (int i = 1; i <= 6; ++i) {
        // Six steps of 60 degrees on a circle of radius 0.9: holder1 stands at x 0.9 and holder4
        // opposite at x -0.9.
        float a = 6.2831853f * static_cast<float>(i - 1) / 6.0f;
        Node h("holder" + std::to_string(i));
        // The holders start hidden even where the ring is active, so no ball shows until a holder
        // is switched on.
        h.active = false;
        h.at(std::cos(a) * 0.9f, 0, std::sin(a) * 0.9f).shape("sphere", 0.3f, 0.3f, 0.3f, "#F3722C");
        ring.add(std::move(h));
    }
    player.add(std::move(ring));
    // The shadow and camera paths name nodes that are not created here: heroBody and runCamera
    // have to supply them under exactly these names.
    player.comp("GamePlayerChallengeEasterEgg",
                {{"customShadowObject", objRef(at + "playerParent/player/shadow")},
                 {"mainCamera", objRef(at + "playerParent/nodeCamera/mainCamera")},
                 {"basketballRoot", objRef(at + "playerParent/player/basketballRoot")},
                 {"GunPosArr", muzzles},
                 {"bulletPower", 10},
                 {"bulletNum", 1},
                 {"bulletRangeLevel", 1},
                 {"bulletRateLevel", 1}});
    c.add(std::move(player));
    c.add(runCamera());
    c.comp("GamePlayerParentChallengeEasterEgg", {{"playerRef", objRef(at + "playerParent/player")},
                                                  {"posNodeRoot", objRef(at + "route")},
                                                  {"speedForward", 8.5f},
                                                  {"nodeCamera", objRef(at + "playerParent/nodeCamera")},
                                                  {"obstacleTop", objRef(at + "obstacleTop")}});
    return c;
}

// A stageId other than 2 gets the weapon list and look. The caller must pass an empty error and
// check it afterwards: text left in it would end the build after the first prop.
Node bonusStage(int stageId, const StageKeys& keys, std::string& error) {
    bool ball = stageId == 2;
    Node root("easterEggStage" + std::to_string(stageId));
    Node light("Directional Light");
    light.rotated(50, 150, 0);
    light.extra["light"] = {
        {"type", "directional"}, {"color", "#FFFFFF"}, {"intensity", 0.7f}, {"shadows", true}};
    root.add(std::move(light));
    Node top("obstacleTop");
    top.add(floorBox("floor", 10, kRoadEnd - 30, 0, ball ? "#B5838D" : color::road));
    Node props("props");
    const auto& items = ball ? kBallStage : kWeaponStage;
    for (size_t i = 0; i < items.size(); ++i) {
        // The same string serves as node name and as the end of the path given to the builder, so
        // references inside a prop lead back to that prop.
        std::string name = "item" + std::to_string(i);
        props.add(buildBonusItem(items[i], name, "obstacleTop/props/" + name, keys, error));
        // The returned tree is partial here, without props, route, rail or pad, and is of use only
        // as a placeholder beside the error.
        if (!error.empty()) return root;
    }
    top.add(std::move(props));
    root.add(std::move(top));
    root.add(route("route"));
    // The empty prefix matches the rail's place at the root, next to the route and obstacleTop it
    // refers to.
    root.add(bonusRail(ball, ""));
    Node pad("moveController");
    Node bg("controllerBg");
    bg.active = false;
    pad.add(std::move(bg));
    pad.add(Node("controllerBtn"));
    pad.comp("MoveControllerChallengeEasterEgg", {{"controllerBg", objRef("moveController/controllerBg")},
                                                  {"controllerBtn", objRef("moveController/controllerBtn")},
                                                  {"target", objRef("playerParent/player")}});
    root.add(std::move(pad));
    return root;
}

Node bonusHeroModel(int level, bool ball) {
    // The weapon grows and brightens with the level; the ball hero carries no weapon.
    static const char* guns[] = {"#1D3557", "#3A86FF", "#06D6A0", "#9B5DE5", "#F15BB5", "#FFD166"};
    // The clamp keeps the index into the six colours valid and also bounds the sizes: level 6
    // gives a weapon size of 1.9 and a figure scale of 1.25.
    int l = std::clamp(level, 1, 6);
    Figure f;
    f.name = ball ? "tamo" : "hero";
    f.body = color::hero;
    f.weapon = ball ? Figure::Weapon::None : Figure::Weapon::Gun;
    f.weaponSize = 1.0f + 0.18f * static_cast<float>(l - 1);
    f.weaponColor = guns[l - 1];
    f.hat = l >= 5 ? Figure::Hat::Crown : Figure::Hat::Cap;
    f.hatColor = ball ? "#F3722C" : color::navy;
    f.scale = 1.0f + 0.05f * static_cast<float>(l - 1);
    f.aims = !ball;
    f.states = {"idle", "move", "atk", "shengji"};
    Node root = modelkit::figure(f);
    if (!ball) {
        // The lookup depends on the figure's inner names. If the hand is not found, the model is
        // returned without the glow nodes and without WeaponDaoShi, whose references would lead
        // nowhere.
        Node* hand = root.find("pose/armR/hand");
        if (hand) {
            Node glow("qiangHua");
            glow.active = false;
            glow.at(0, 0, -0.5f).shape("sphere", 0.35f, 0.35f, 0.35f, "#FFF3B080");
            hand->add(std::move(glow));
            Node spark = modelkit::effect(modelkit::Burst::Hit, guns[l - 1]);
            // The effect is renamed because the component below looks for it under "glow".
            spark.name = "glow";
            spark.at(0, 0, -0.6f);
            hand->add(std::move(spark));
            root.comp("WeaponDaoShi", {{"qiangHuaEffObj", objRef("pose/armR/hand/qiangHua")},
                                       {"glowEffObj", objRef("pose/armR/hand/glow")}});
        }
    }
    return root;
}

Node bonusFollowerModel(int id) {
    // Teal, with the gun of its bullet kind.
    static const char* guns[] = {"#1D3557", "#06D6A0", "#F15BB5"};
    // The raw id goes to followerFigure, while the gun's size and colour use the id clamped to
    // 1..3: id 1 gives size 0.9 and id 3 gives 1.4.
    Figure f = followerFigure(id);
    f.weapon = Figure::Weapon::Gun;
    f.weaponSize = 0.9f + 0.25f * static_cast<float>(std::clamp(id, 1, 3) - 1);
    f.weaponColor = guns[(std::clamp(id, 1, 3) - 1)];
    Node root = modelkit::figure(f);
    // The weapon at the gun hand's height: bullets leave from it and it shows its strengthening.
    Node weapon("weapon");
    // This node hangs from the root, not from the hand as in bonusHeroModel, so its position is
    // this fixed offset and the references below need no pose path.
    weapon.at(0.43f, 0.8f, -0.45f);
    Node glow("qiangHua");
    glow.active = false;
    glow.at(0, 0, -0.6f).shape("sphere", 0.25f, 0.25f, 0.25f, "#FFF3B080");
    weapon.add(std::move(glow));
    Node spark = modelkit::effect(modelkit::Burst::Hit, f.weaponColor);
    spark.name = "glow";
    spark.at(0, 0, -0.7f);
    weapon.add(std::move(spark));
    weapon.comp("WeaponDaoShi",
                {{"qiangHuaEffObj", objRef("weapon/qiangHua")}, {"glowEffObj", objRef("weapon/glow")}});
    root.add(std::move(weapon));
    root.comp("GameFollowerChallengeEasterEgg",
              {{"roleObject", objRef("")}, {"weaponObject", objRef("weapon")}});
    return root;
}

// Both branches have to yield a child called "bulletSpr", since the shared GameBullet component
// refers to it whichever look is chosen.
Node bonusBulletModel(int id, bool ball) {
    static const char* cols[] = {"#FFE066", "#06D6A0", "#F15BB5"};
    const char* col = cols[(std::clamp(id, 1, 3) - 1)];
    Node root((ball ? "ball" : "bullet") + std::to_string(id));
    root.layer = "Bullet";
    root.sphereTrigger(ball ? 0.3f : 0.2f);
    if (ball) {
        Node spr("bulletSpr");
        spr.add(Node("ball").shape("sphere", 0.5f, 0.5f, 0.5f, "#F3722C"));
        spr.add(Node("seam").shape("cylinder", 0.52f, 0.03f, 0.52f, color::navy));
        // The ball itself has one colour for all ids, so this small sphere on top is what tells
        // the bullet kinds apart.
        spr.add(Node("tint").shape("sphere", 0.2f, 0.2f, 0.2f, col).at(0, 0.22f, 0));
        root.add(std::move(spr));
    } else {
        root.add(modelkit::bullet("bulletSpr", col, 0.2f + 0.03f * static_cast<float>(id), 0.5f));
    }
    root.comp("GameBullet",
              {{"speed", ball ? 20.0f : 24.0f}, {"bulletSpr", objRef("bulletSpr")}, {"bSuper", false}});
    return root;
}

Node hurtNumberModel() {
    // Digit templates under "originNumber" (hidden), the drawn row under "showNumber".
    Node root("CustomHurtedNumber");
    Node origin("originNumber");
    origin.active = false;
    for (int d = 0; d < 10; ++d) {
        Node digit = digitModel(d, 0.36f, 0.56f, "#FFE066");
        // The templates are looked up by name, so each must be called by its bare digit, "0" to
        // "9".
        digit.name = std::to_string(d);
        origin.add(std::move(digit));
    }
    root.add(std::move(origin));
    root.add(Node("showNumber"));
    // The run camera looks along -z, so its right is world -x: the row runs towards -x.
    root.comp("CustomNumberScript", {{"numberWidth", -0.4f}, {"xGap", -0.06f}, {"fontScale", 1.0f}});
    return root;
}

}  // namespace stagegen
