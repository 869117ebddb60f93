/*
 * Turns a line-based description of road segments, plus the tables in cfg, into node templates and
 * hands them to the put callback. buildChallengeContent drives it: parseSegments reads the text,
 * the stage rows choose segments by name, and buildSegment calls buildItem for the prop tokens of
 * a row. Heroes, enemies, projectiles, equipment and effects follow, keyed by the prefab names in
 * their tables. Failures travel in the error string and stop the work, but templates already put
 * stay put. Components refer to nodes by path, so names and nesting must match the strings given
 * to objRef.
 */
#include "ChallengeStages.h"
#include "ChallengeWeaponModels.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "Models.h"
#include "Stage.h"
#include "modelkit/Kit.h"

namespace stagegen {

namespace {

using modelkit::Figure;

// Shared by the parser's range check, the floor and the end point in buildSegment, so a change
// here moves them together. Segment texts with rows near the end may then be rejected.
constexpr float kSegmentLength = 119.9f;
// The big boss and the pass wall take this as trigger width, so that they reach across the road.
constexpr float kRoadWidth = 6.4f;
const char* kDemon = "#7B2CBF";
const char* kBossRed = "#6A040F";
const std::string kMap = "Assets/Game/res/prefab/challengeStage/";

// One row of the text: its distance from the segment's start, counted as a positive number, and
// its trimmed prop tokens in written order.
struct Row {
    float z = 0;
    std::vector<std::string> items;
};
// Rows stay in the order of the text; nothing sorts them by distance.
struct Segment {
    std::string name;
    std::vector<Row> rows;
};

std::vector<Segment> parseSegments(const std::string& text, std::string& error) {
    std::vector<Segment> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the text.
        ++lineNo;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // The trailing space is part of the match and the line is already trimmed, so "segment"
        // without a name is taken for a row and ends in an error.
        if (t.rfind("segment ", 0) == 0) {
            out.push_back({trim(t.substr(8)), {}});
            continue;
        }
        if (out.empty()) {
            error = "line " + std::to_string(lineNo) + ": rows before the first segment";
            return out;
        }
        // A line without a space is a row with a distance and no props. npos then makes the substr
        // below take the whole line, and the item list is split from an empty string.
        size_t sp = t.find(' ');
        Row r;
        try {
            r.z = std::stof(t.substr(0, sp));
        } catch (const std::exception&) {
            error = "line " + std::to_string(lineNo) + ": a row starts with its distance";
            return out;
        }
        // Both ends are allowed. Beyond them a prop would stand off the segment's own floor.
        if (r.z < 0 || r.z > kSegmentLength) {
            error = "line " + std::to_string(lineNo) + ": distance outside the segment";
            return out;
        }
        // Empty pieces are dropped before they are counted: "a | | b" is a row of two, and
        // buildSegment spaces it as two.
        for (const auto& item : split(sp == std::string::npos ? "" : t.substr(sp + 1), '|'))
            if (!trim(item).empty()) r.items.push_back(trim(item));
        out.back().rows.push_back(r);
    }
    return out;
}

// A missing or an empty argument takes the default, so "enemy::102" keeps the default hit points
// and still names its model. An argument that is present has to begin with an integer.
int argInt(const std::vector<std::string>& a, size_t i, int def) {
    if (i >= a.size() || a[i].empty()) return def;
    return std::stoi(a[i]);
}

// A name plate over a figure's head, readable from the run camera behind it.
Node namePlate(const std::string& name, const std::string& text, const std::string& col, float y) {
    Node plate(name);
    plate.at(0, y, 0);
    plate.add(Node("back").at(0, 0, 0.02f).box(1.3f, 0.42f, 0.02f, "#1D3557A0"));
    plate.add(textNode("level04", text, 0.32f, col).rotated(0, 180, 0));
    return plate;
}

}  // namespace

// One builder serves both forms, which differ in colours, name and the extra sign over the head.
// The level is used as given, without a clamp: level 5 gives a weapon size of 1.15 and a scale of
// 1.25.
Node heroModel(int level, const std::string& levelName, bool demon) {
    Figure f;
    f.name = demon ? "heroDemon" + std::to_string(level) : "hero" + std::to_string(level);
    f.body = demon ? kDemon : color::hero;
    f.legs = demon ? "#3C096C" : color::navy;
    f.weapon = Figure::Weapon::Sword;
    f.weaponColor = color::steel;
    f.weaponSize = 0.9f + 0.05f * static_cast<float>(level);
    // Levels up to 1 wear the cap, 2 to 4 the tall hat, and 5 and above the crown.
    f.hat = level >= 5 ? Figure::Hat::Crown : (level >= 2 ? Figure::Hat::Tall : Figure::Hat::Cap);
    f.hatColor = demon ? "#240046" : color::navy;
    f.scale = 1.0f + 0.05f * static_cast<float>(level);
    f.aims = true;
    f.states = {"idle", "move", "atk"};
    Node root = modelkit::figure(f);
    Node plate = namePlate("levelNameParent", levelName, demon ? "#E0AAFF" : color::coin, 2.85f);
    Node jin = textNode("jinxian", "金仙", 0.32f, color::coin).rotated(0, 180, 0);
    // This text shares the plate and the spot of the level name, so it starts hidden; showing both
    // at once would print one over the other.
    jin.active = false;
    plate.add(std::move(jin));
    root.add(std::move(plate));
    if (demon) {
        Node np("nameParent");
        np.at(0, 3.3f, 0);
        Node sprite = textNode("nameSprite", "魔", 0.4f, "#E0AAFF");
        // Just the sprite is hidden, not its parent, so switching on this one node is enough to
        // show the sign.
        sprite.active = false;
        np.add(std::move(sprite));
        root.add(std::move(np));
    }
    return root;
}

namespace {

// An enemy's look: grey fighters, dark-red bosses, purple on the wrong way.
Node enemyModel(const std::string& id, bool boss, bool demon) {
    Figure f;
    f.name = (boss ? "boss" : "enemy") + id;
    // The demon colour outranks the boss colour on the body, but a wrong-way boss keeps its crown,
    // its own legs and skin, and the scale of 1.5.
    f.body = demon ? kDemon : (boss ? kBossRed : color::enemy);
    f.legs = boss ? "#370617" : "#4A4E69";
    f.skin = boss ? "#F4A261" : "#CED4DA";
    f.weapon = Figure::Weapon::Sword;
    f.hat = boss ? Figure::Hat::Crown : Figure::Hat::Tall;
    f.hatColor = boss ? color::coin : "#4A4E69";
    f.scale = boss ? 1.5f : 1.0f;
    f.shadow = 0;
    f.states = {"idle", "atk"};
    Node root = modelkit::figure(f);
    // Enemies face the hero.
    root.rot = {0, 180, 0};
    // The plate's own half turn cancels that of the root: 180 + 180 is a full circle, so its text
    // faces the same way as on the hero.
    root.add(namePlate("levelNameParent", boss ? "首领" : "妖", boss ? "#FFBA08" : color::white, 2.85f)
                 .rotated(0, 180, 0));
    return root;
}

// One size factor drives both the trigger and the look, so they grow in step: 1.24 gives a trigger
// radius of 0.31. The speed does not depend on it.
Node challengeBullet(const std::string& name, const std::string& col, float size) {
    Node root(name);
    root.layer = "Bullet";
    root.sphereTrigger(0.25f * size);
    root.add(modelkit::bullet("bulletSpr", col, 0.22f * size, 0.55f * size));
    root.comp("GameBulletChallenge", {{"speed", 26.0f}, {"bulletSpr", objRef("bulletSpr")}, {"bSuper", false}});
    return root;
}

// Gives the body and look shared by the gates but no component, so by itself it has no effect; the
// caller has to attach one. The trigger's centre height of 1.3 is half its height, which stands it
// on the road.
Node gate(const std::string& name, const std::string& label, bool gain) {
    Node n(name);
    n.layer = "Prop";
    n.trigger(2.0f, 2.6f, 0.5f, 1.3f);
    n.add(gateLook(label, gain));
    return n;
}

// The number over an enemy's stack.
Node enemyNumber(float y, float size) {
    Node n("number");
    n.at(0, y, 0);
    n.add(Node("back").at(0, 0, 0.03f).box(0.9f * size, 0.5f * size, 0.02f, "#000000A0"));
    n.extra["text"] = {{"value", "0"}, {"size", 0.45f * size}, {"color", color::white}};
    n.rot = {0, 180, 0};
    return n;
}

// State carried from prop to prop within one segment. The first small boss built takes the flag
// and clears it; first means first in the text, which need not be the nearest.
struct Place {
    bool firstBoss = true;
};

// The path must be the prop's final place in the segment template, since the references to its
// parts are built from it. The model is a numeric id in text form: it names the figure and is also
// converted to topItemId.
Node enemy(const std::string& name, const std::string& path, int hp, const std::string& model, int kind,
           Place& place) {
    // kind 0 enemy, 1 small boss, 2 big boss across the road.
    bool big = kind == 2;
    float w = big ? kRoadWidth : (kind == 1 ? 1.6f : 1.2f);
    Node n(name);
    n.layer = "Prop";
    n.trigger(w, 3.0f, big ? 1.6f : 1.2f, 1.5f);
    Node turn("turnItem");
    Node bed = modelkit::pillarBlock("bed0", big ? 2.4f : 1.0f, 0.13f);
    turn.add(std::move(bed));
    Node top("topItem");
    top.add(enemyModel(model, kind > 0, false));
    // This multiplies the figure's own boss scale: 1.5 x 1.6 = 2.4, the value lookScale uses
    // below. Change one and the other has to follow.
    if (big) top.scaled(1.6f, 1.6f, 1.6f);
    turn.add(std::move(top));
    n.add(std::move(turn));
    // Over the stack, the figure and its name plate.
    float lookScale = big ? 2.4f : (kind == 1 ? 1.5f : 1.0f);
    // The factors 8 and 6 repeat the bedNum values written below, and the height is 0.14 a layer:
    // 1.12 for the big boss and 0.84 for the others. A single bed node is built here as the
    // pattern.
    float stack = 0.14f * (big ? 8 : 6);
    // The big boss's would stand out of sight: it hangs before its chest instead. The others stand a
    // clear gap over the name plate (its top at 3.06 x the look's scale).
    float size = kind > 0 ? 1.4f : 1.0f;
    // Worked through, the number hangs at 0.84 + 3.3 + 0.3 = 4.44 for an enemy, at 0.84 + 4.95 +
    // 0.42 = 6.21 for a small boss and at 1.12 + 3.0 = 4.12 for the big one.
    Node number = enemyNumber(big ? stack + 3.0f : stack + 3.3f * lookScale + 0.3f * size, size);
    // The run goes towards -z, so a positive z brings the number out on the side the hero comes
    // from.
    if (big) number.pos.z = 1.4f;
    n.add(std::move(number));
    json fields = {{"turnItem", objRef(path + "/turnItem")},
                   {"topItem", objRef(path + "/turnItem/topItem")},
                   {"bedItems", json::array({objRef(path + "/turnItem/bed0")})},
                   {"numberScript", objRef(path + "/number")},
                   {"initHp", hp},
                   {"deadLevelPoint", kind == 2 ? 5 : (kind == 1 ? 3 : 1)},
                   {"topItemId", std::stoi(model)},
                   {"bedNum", big ? 8 : 6}};
    // These two fields exist for small bosses alone; a big boss neither reads nor clears the
    // shared flag.
    if (kind == 1) {
        fields["bSmallBoss"] = true;
        fields["bFirstSmallBoss"] = place.firstBoss;
        place.firstBoss = false;
    }
    if (big) fields["bBigBoss"] = true;
    n.comp("GameObstacleHitChallenge", fields);
    return n;
}

// The token is split at colons: the first part picks the kind and the rest are its arguments, most
// of them optional. The node comes back without a road position, which buildSegment sets. An
// unknown kind yields an error and a bare node.
Node buildItem(const std::string& token, const std::string& name, const std::string& path, Place& place,
               std::string& error) {
    std::vector<std::string> a = split(token, ':');
    const std::string& k = a[0];
    Node n(name);
    // Writes to the outer n by reference, replacing it with a new gate. The label's sign comes
    // from gain but the component's fields come from the caller, so both must be given the same
    // direction.
    auto gainGate = [&](const char* comp, const char* label, bool gain, json fields) {
        n = gate(name, std::string(label) + (gain ? "+1" : "-1"), gain);
        n.comp(comp, fields);
    };
    if (k == "atk+" || k == "atk-") {
        // The last character of the kind is its sign, and it decides look, label and bAdd
        // together.
        bool gain = k.back() == '+';
        gainGate("GamePropAtkChallenge", "攻击", gain, {{"bAdd", gain}, {"deltaLevel", 1}});
    } else if (k == "range+" || k == "range-") {
        bool gain = k.back() == '+';
        gainGate("GamePropBulletRangeChallenge", "射程", gain, {{"bAdd", gain}});
    } else if (k == "rate+" || k == "rate-") {
        bool gain = k.back() == '+';
        gainGate("GamePropBulletRateChallenge", "射速", gain, {{"bAdd", gain}});
    } else if (k == "power") {
        n = gate(name, "威力+1", true);
        n.comp("GamePropPowerAddChallenge");
    } else if (k == "hp") {
        int hp = argInt(a, 1, 10);
        n = gate(name, "生命+" + std::to_string(hp), true);
        n.comp("GamePropHpAddChallenge", {{"deltaHp", hp}});
    } else if (k == "role") {
        int pts = argInt(a, 1, 1);
        n.layer = "Prop";
        n.trigger(1.6f, 1.5f, 1.6f, 0.75f);
        n.add(modelkit::levelPad("境界+" + std::to_string(pts)));
        n.comp("GameRoleLevelChallenge", {{"levelPoint", pts}});
    } else if (k == "jinxian") {
        n = gate(name, "金仙", true);
        n.comp("GamePropJinXianChallenge", {{"levelPoint", argInt(a, 1, 5)}});
    } else if (k == "captive") {
        n = captiveProp(name, path, "GamePropWomenChallenge", argInt(a, 1, 1), argInt(a, 2, 60));
    } else if (k == "coin") {
        n.layer = "Prop";
        n.trigger(1.4f, 1.2f, 1.4f, 0.6f);
        n.add(Node("pad").at(0, 0.04f, 0).shape("cylinder", 1.3f, 0.08f, 1.3f, "#FFD16680"));
        n.add(modelkit::coin("coin").at(0, 0.7f, 0));
        n.comp("GamePropCoinChallenge", {{"addCoin", argInt(a, 1, 5)}});
    } else if (k == "enemy" || k == "boss" || k == "bigboss") {
        // The same kind numbers as in enemy: 0, 1 and 2. They also choose the default hit model
        // when the token has no third part, so "bigboss:300" uses model 102.
        int kind = k == "enemy" ? 0 : (k == "boss" ? 1 : 2);
        std::string model = a.size() > 2 ? a[2] : (kind == 0 ? "1" : (kind == 1 ? "3" : "102"));
        n = enemy(name, path, argInt(a, 1, 10), model, kind, place);
    } else if (k == "sepwall") {
        // The length runs along the road and the wall is centred on its row: "sepwall:14" at
        // distance 60 covers 53 to 67, so neighbouring rows need to allow for half of it.
        float len = static_cast<float>(argInt(a, 1, 12));
        n.layer = "SeparateWall";
        n.trigger(0.6f, 1.0f, len, 0.5f);
        n.add(Node("wall").at(0, 0.6f, 0).box(0.3f, 1.2f, len, "#A8DADC"));
    } else if (k == "stopwall") {
        // Read as a float because widths such as 2.5 are allowed here; argInt would cut that to 2.
        float w = a.size() > 1 && !a[1].empty() ? std::stof(a[1]) : 1.2f;
        n.layer = "StopForwardWall";
        n.trigger(w, 2.0f, 0.4f, 1.0f);
        n.add(Node("barrier").at(0, 1.0f, 0).box(w, 1.6f, 0.08f, "#9B5DE560"));
        n.add(Node("bar").at(0, 2.0f, 0).box(w, 0.12f, 0.12f, color::power));
    } else if (k == "deadwall") {
        n.layer = "Prop";
        n.tag = "WallDead";
        n.trigger(1.6f, 2.0f, 0.5f, 1.0f);
        n.add(modelkit::deadWall(1.6f, 2.0f, 0.5f));
    } else if (k == "ramp") {
        n.add(Node("nodeJump").at(0, 0.25f, 0).rotated(-12, 0, 0).box(2.4f, 0.2f, 2.6f, color::energy));
        // The jump trigger is a node of its own at z -1.0, towards the far end in running
        // direction, so it is met when the hero is already well onto the ramp.
        Node kick("jumpTrigger");
        kick.layer = "Prop";
        kick.at(0, 0.5f, -1.0f).trigger(2.4f, 1.0f, 0.6f, 0);
        kick.comp("GameRoadRampJump");
        n.add(std::move(kick));
    } else if (k == "passwall") {
        // This prop carries no component: its layer and the trigger across the road are what set
        // it apart.
        n.layer = "challengePassWall";
        n.trigger(kRoadWidth, 3.0f, 0.4f, 1.5f);
        n.add(Node("line").at(0, 0.03f, 0).box(kRoadWidth - 0.4f, 0.04f, 0.3f, "#FFFFFFB0"));
    } else {
        error = "unknown prop '" + k + "'";
    }
    return n;
}

// The segment is built in its own frame, starting at z 0 and running to -119.9, and its references
// are relative to its root. If error is already set on entry, no props are built.
Node buildSegment(const Segment& s, std::string& error) {
    Node seg(s.name);
    // The two path points lie 0.05 inside the ends of the floor, the second at -119.85.
    seg.add(Node("p0").at(0, 0, -0.05f));
    seg.add(Node("p1").at(0, 0, -kSegmentLength + 0.05f));
    seg.comp("GamePoints", {{"pointNodes", json::array({objRef("p0"), objRef("p1")})}, {"bCurved", false}});
    seg.add(floorBox("floor", 0, -kSegmentLength, 0, color::road));
    Node props("props");
    // Created anew for each segment, so a first small boss is marked in every segment that has
    // one.
    Place place;
    for (size_t r = 0; r < s.rows.size() && error.empty(); ++r) {
        const Row& row = s.rows[r];
        for (size_t i = 0; i < row.items.size(); ++i) {
            std::string tok = row.items[i];
            float x = 0;
            // An explicit "@x" wins over the spacing by count. Without it, two props stand at -1.1
            // and 1.1, three at -1.6, 0 and 1.6, and any other count leaves x at 0, so rows of
            // four or more need their own positions.
            size_t at = tok.find('@');
            if (at != std::string::npos) {
                x = std::stof(tok.substr(at + 1));
                tok = trim(tok.substr(0, at));
            } else if (row.items.size() == 2) {
                x = i == 0 ? -1.1f : 1.1f;
            } else if (row.items.size() == 3) {
                x = -1.6f + 1.6f * static_cast<float>(i);
            }
            // Row and item index make the name unique within the segment, as in "r0_1", so two
            // equal tokens still get separate paths.
            std::string name = "r" + std::to_string(r) + "_" + std::to_string(i);
            Node n = buildItem(tok, name, "props/" + name, place, error);
            if (!error.empty()) {
                // The row is counted from 1 within its segment, unlike the line numbers in the
                // parser's messages.
                error = s.name + " row " + std::to_string(r + 1) + ": " + error;
                return seg;
            }
            n.pos.x = x;
            // Distances are positive in the text, but the road runs towards -z. Set after
            // buildItem, which may have replaced the whole node.
            n.pos.z = -row.z;
            props.add(std::move(n));
        }
    }
    seg.add(std::move(props));
    return seg;
}

// A number drawn by CustomNumberScript from digit templates (copied by their names). The row runs
// towards -x: the run camera looks along -z, so its right is world -x.
Node digitRow(const std::string& name, const std::string& col, float w, float h) {
    Node n(name);
    Node origin("originNumber");
    origin.active = false;
    for (int d = 0; d < 10; ++d) origin.add(digitModel(d, w, h, col));
    n.add(std::move(origin));
    n.add(Node("showNumber"));
    // The spacing is the digit's width plus 0.04: a width of 0.42 gives -0.46.
    n.comp("CustomNumberScript", {{"numberWidth", -(w + 0.04f)}, {"xGap", -0.06f}, {"fontScale", 1.0f}});
    return n;
}

// Builds the stage without any road: runNodeRoot stays empty, and the segments are put as
// templates of their own. The given speed ends up in the rail's speedForward.
Node challengeStage(const std::string& id, float speed) {
    Node root("challenge_stage" + id);
    root.add(stageLight());
    Node c("playerParent");
    Node player = heroBody();
    Node hp = digitRow("hpNumber", color::white, 0.42f, 0.66f);
    hp.at(0, 3.7f, 0);
    hp.add(Node("plate").at(0, 0, -0.05f).box(1.5f, 0.8f, 0.02f, "#E63946D0"));
    player.add(std::move(hp));
    // The sword of the right way: its own kinematic body, so it never counts as the hero's contact.
    Node sword("feijian");
    sword.active = false;
    sword.layer = "Player";
    sword.body = {{"kinematic", true}, {"useGravity", false}};
    sword.at(0, -0.6f, 0).trigger(1.2f, 0.6f, 2.6f, 0);
    sword.add(swordLook());
    sword.comp("GameFeijian");  // what the golden immortal's sword touches breaks
    player.add(std::move(sword));
    // The revive area, on its own body like every collider under the hero but the hero's own. Always
    // there: the enemies inside it are the ones a revive strikes.
    Node revive("reviveHurtBox");
    revive.layer = "Player";
    revive.body = {{"kinematic", true}, {"useGravity", false}};
    revive.trigger(6.0f, 3.0f, 12.0f, 1.0f);
    revive.comp("GameReviveHurtBox");
    player.add(std::move(revive));
    Node guaJian("guaJianRoot");
    guaJian.active = false;
    guaJian.at(0.45f, 1.2f, 0.2f);
    player.add(std::move(guaJian));
    player.add(Node("easterEggNvYaoRoot").at(-1.2f, 0, 0.6f));
    // The rig's nodes are added here and the fields that refer to them are merged in further down;
    // the two calls belong together.
    addChallengeWeaponRig(player);
    json heroFields = {{"mainCamera", objRef("playerParent/nodeCamera/mainCamera")},
                                        {"numberScript", objRef("playerParent/player/hpNumber")},
                                        {"feijian", objRef("playerParent/player/feijian")},
                                        {"customShadowObject", objRef("playerParent/player/shadow")},
                                        {"guaJianRoot", objRef("playerParent/player/guaJianRoot")},
                                        {"easterEggNvYaoRoot", objRef("playerParent/player/easterEggNvYaoRoot")},
                                        {"reviveHurtBox", objRef("playerParent/player/reviveHurtBox")},
                                        {"bulletNum", 1},
                                        {"bulletRangeLevel", 1},
                                        {"bulletRateLevel", 1}};
    // The path must be that of the node the rig was added to. On equal keys update overwrites, so
    // a value from the rig replaces one listed above.
    heroFields.update(challengeWeaponRigFields("playerParent/player"));
    player.comp("GamePlayerChallenge", heroFields);
    // The player is moved away here, so its children and its component have to be in place before
    // this line.
    c.add(std::move(player));
    c.add(runCamera());
    c.comp("GamePlayerParentChallenge", {{"playerRef", objRef("playerParent/player")},
                                         {"posNodeRoot", objRef("runNodeRoot")},
                                         {"nodeCamera", objRef("playerParent/nodeCamera")},
                                         {"speedForward", speed}});
    root.add(std::move(c));
    root.add(Node("runNodeRoot"));
    root.add(movePad("MoveControllerChallenge"));
    return root;
}

}  // namespace

// Expects an empty error and returns false once it is set. A table absent from cfg is skipped
// without an error, and the drop, the pendant and the fixed effects are still written.
bool buildChallengeContent(const json& cfg, const std::string& segmentText, const PutFn& put,
                           std::string& error) {
    std::vector<Segment> segs = parseSegments(segmentText, error);
    if (!error.empty()) return false;
    // The map holds pointers into segs, so segs must not grow or be reordered while it is in use.
    // If two segments share a name, the later one is used.
    std::map<std::string, const Segment*> byName;
    for (const auto& s : segs) byName[s.name] = &s;

    // Stage templates of every row and variant row (bonus rows 1001 and 1002 run on the challenge
    // classes too); their segments under each prefix.
    std::set<std::string> built;
    auto stageRows = [&](const char* table, const char* suffix) {
        if (!cfg.contains(table)) return true;
        for (auto& [id, row] : cfg[table].items()) {
            int n = std::atoi(id.c_str());
            // The speed rises by 0.1 per stage id up to 12: stage 5 runs at 8.5, and 12 or
            // anything above, such as 1001, at 9.2. The number is taken from the id before the
            // suffix is added, so a variant runs as fast as its base row.
            put(row.value("prefab", ""), challengeStage(id + suffix, 8.0f + 0.1f * static_cast<float>(std::min(n, 12))));
            std::string pre = row.value("prefabPreName", "");
            for (const auto& name : row.value("smallRunNodeName", std::vector<std::string>{})) {
                auto it = byName.find(name);
                if (it == byName.end()) {
                    error = "stage " + id + suffix + " names segment " + name + ", which has no description";
                    return false;
                }
                // Rows may reuse a segment; prefix plus name is the key, so it is built once per
                // prefix.
                if (!built.insert(pre + name).second) continue;
                Node seg = buildSegment(*it->second, error);
                if (!error.empty()) return false;
                put(pre + name + ".prefab", seg);
            }
        }
        return true;
    };
    // If the first table fails, the second is not started, and the message of the first is kept.
    if (!stageRows("challenge_stage_db", "") || !stageRows("challenge_stage_b_db", "_b")) return false;

    // Heroes per role level (orange) and their demon forms (purple).
    if (cfg.contains("challenge_role_level_up_db"))
        for (auto& [id, row] : cfg["challenge_role_level_up_db"].items()) {
            int level = std::atoi(id.c_str());
            std::string name = row.value("name", "");
            put(row.value("challengePrefab", ""), heroModel(level, name, false));
            put(row.value("wrongWayPrefab", ""), heroModel(level, name, true));
        }
    // Enemies (grey) and bosses (dark red), and their wrong-way looks.
    if (cfg.contains("challenge_hit_item_db"))
        for (auto& [id, row] : cfg["challenge_hit_item_db"].items()) {
            // In this table the id alone decides: 102 is drawn as a boss and 3 as a plain enemy.
            // On the road, enemy decides by the prop's kind, so model 3 under "boss" does get the
            // boss look.
            bool boss = std::atoi(id.c_str()) > 100;
            put(row.value("prefab", ""), enemyModel(id, boss, false));
            put(row.value("wrongWayPrefab", ""), enemyModel(id, boss, true));
        }
    // Projectiles: one look per weapon, growing with its level.
    static const char* weaponCols[] = {"#FFD166", "#3A86FF", "#F15BB5", "#90E0EF", "#E0E1DD", "#7B2CBF"};
    if (cfg.contains("challenge_bullet_level_db"))
        for (auto& [id, levels] : cfg["challenge_bullet_level_db"].items())
            for (const auto& row : levels) {
                // The clamp keeps the colour index within the six entries; the name still uses the
                // id as written.
                int w = std::clamp(std::atoi(id.c_str()), 1, 6);
                int lv = row.value("level", 0);
                // Levels 0 and 1 have size 1.0 and further levels add 0.12: level 3 gives 1.24.
                put(row.value("prefab", ""),
                    challengeBullet("weapon" + id, weaponCols[w - 1], 1.0f + 0.12f * static_cast<float>(std::max(lv - 1, 0))));
            }
    if (cfg.contains("challenge_bullet_db"))
        for (auto& [id, row] : cfg["challenge_bullet_db"].items())
            put(row.value("prefab", ""), challengeBullet("weapon" + id, weaponCols[std::clamp(std::atoi(id.c_str()), 1, 6) - 1], 1.0f));

    // Equipment pieces as the drops show them: a hat, a sword, a robe or a charm by slot.
    if (cfg.contains("challenge_equip_db"))
        for (auto& [id, row] : cfg["challenge_equip_db"].items()) {
            // A row without equipType counts as slot 0 and gets the charm, as does any slot other
            // than 1 to 3.
            int slot = row.value("equipType", 0);
            Node item("equip" + id);
            if (slot == 1) {
                item.add(Node("crown").at(0, 0.25f, 0).shape("cylinder", 0.6f, 0.3f, 0.6f, color::navy));
                item.add(Node("brim").at(0, 0.1f, 0).shape("cylinder", 0.9f, 0.05f, 0.9f, color::navy));
            } else if (slot == 2) {
                item.add(Node("blade").at(0, 0.5f, 0).box(0.1f, 0.9f, 0.04f, color::steel));
                item.add(Node("guard").at(0, 0.05f, 0).box(0.34f, 0.06f, 0.08f, color::coin));
            } else if (slot == 3) {
                item.add(Node("robe").at(0, 0.35f, 0).box(0.6f, 0.7f, 0.25f, "#3A86FF"));
                item.add(Node("sash").at(0, 0.3f, 0).box(0.62f, 0.08f, 0.27f, color::coin));
            } else {
                item.add(Node("charm").at(0, 0.3f, 0).shape("sphere", 0.4f, 0.4f, 0.4f, color::power));
            }
            put(row.value("itemPrefab", ""), item);
        }

    // The road's objects named by the code: drop, pendant, damage number.
    Node drop("dropEquip");
    drop.layer = "Prop";
    drop.trigger(1.4f, 1.6f, 1.4f, 0.8f);
    // An empty mount: the piece itself is not part of this template, and the component gets this
    // node by reference.
    drop.add(Node("equipParent").at(0, 0.5f, 0));
    drop.add(Node("glow").at(0, 0.03f, 0).shape("cylinder", 1.4f, 0.04f, 1.4f, "#FFD16670"));
    drop.comp("GameDropEquipChallenge", {{"equipParent", objRef("equipParent")}});
    put(kMap + "map/dropEquipChallenge.prefab", drop);
    Node pendant("guajian");
    pendant.add(Node("bgEffRoot"));
    Node lights("lights");
    json lightRefs = json::array();
    for (int i = 0; i < 3; ++i) {
        Node l("light" + std::to_string(i));
        // The three lights start hidden and grow upwards in list order, from size 0.5 at height
        // 0.3 to 0.7 at 0.6. Their references are collected in that same order.
        l.active = false;
        l.at(0, 0.3f + 0.15f * static_cast<float>(i), 0).shape("sphere", 0.5f + 0.1f * i, 0.5f + 0.1f * i, 0.5f + 0.1f * i, "#FFD16650");
        lights.add(std::move(l));
        lightRefs.push_back(objRef("lights/light" + std::to_string(i)));
    }
    pendant.add(std::move(lights));
    pendant.add(Node("charm").at(0, 0, 0).shape("sphere", 0.35f, 0.35f, 0.35f, color::coin));
    pendant.add(Node("tassel").at(0, -0.35f, 0).box(0.08f, 0.4f, 0.08f, "#E63946"));
    pendant.comp("GameGuaJianChallenge", {{"lightEffList", lightRefs}, {"bgEffRoot", objRef("bgEffRoot")}});
    put(kMap + "map/guajian.prefab", pendant);

    // Effects the challenge tables and run name.
    std::set<std::string> effects;
    // Gathers effect keys from the tables whose name starts with "challenge_". As a set it also
    // absorbs keys that appear in several rows or again in the fixed list below.
    for (auto& [table, rows] : cfg.items())
        if (table.rfind("challenge_", 0) == 0) collectEffects(rows, effects);
    for (const char* n : {"fx_boss_die_01", "fx_clean_01", "fx_curse_01", "fx_role_men_jianyi", "fx_role_men_zengyi",
                          "fx_shengji_01", "fx_skill_revive_01", "fx_word_bsbm", "fx_word_fycg", "fx_word_xxn",
                          "fx_word_zz", "fx_word_smzts", "fx_word_wlts", "fx_word_gjlts", "fx_word_dhts",
                          "fx_word_fscx"})
        effects.insert(std::string("Assets/Artist/effect/prefab/") + n + ".prefab");
    static const std::map<std::string, std::string> words = {
        {"fx_word_bsbm", "百死不灭"},  {"fx_word_fycg", "击破"},     {"fx_word_xxn", "谢谢你"},
        {"fx_word_zz", "斩"},          {"fx_word_smzts", "生命提升"}, {"fx_word_wlts", "威力提升"},
        {"fx_word_gjlts", "攻击提升"}, {"fx_word_dhts", "道行提升"},  {"fx_word_fscx", "飞升成仙"}};
    for (const auto& key : effects) {
        // The words are looked up by file name without folder and extension, so "fx_word_zz" finds
        // its text wherever its prefab lies. Other effects get an empty word.
        std::string stem = std::filesystem::path(key).stem().string();
        auto w = words.find(stem);
        // Substrings of the stem choose the colour, tested in order: "mo" or "curse" gives the
        // demon purple, then "hit" gives yellow, and the rest take the energy colour. fx_curse_01
        // therefore comes out purple.
        std::string col = stem.find("mo") != std::string::npos || stem.find("curse") != std::string::npos
                              ? std::string(kDemon)
                              : (stem.find("hit") != std::string::npos ? "#FFE066" : color::energy);
        put(key, effectModel(key, w == words.end() ? "" : w->second, col));
    }
    return true;
}

}  // namespace stagegen
