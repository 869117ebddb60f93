/*
 * Builds the arena's templates from the config tables: the stage, bosses, projectiles, skill
 * badges, captions, squad pictures and effects. The small builders each return a node tree,
 * arenaStage() joins several of them into one, and writeArenaContent() passes the finished trees
 * to put(). Paths given to objRef() start at the children of the template being written, so parts
 * of the stage carry their full path within it while a boss names its own children directly. The
 * hero stands near z = 0 and the lanes run towards negative z, where balls and bosses start.
 */
#include "ArenaStage.h"

#include <algorithm>
#include <set>

#include "ChallengeWeaponModels.h"
#include "Models.h"
#include "modelkit/Kit.h"

namespace stagegen {

namespace {

using modelkit::Figure;

// Distance between lane centres. The five lanes lie at x = -6, -3, 0, 3 and 6, and gates, ground
// and revive area derive their widths from it.
constexpr float kLaneGap = 3;
constexpr float kLaneStart = -88;  // the balls roll 90 from here to just past the hero
constexpr const char* kBallCol = "#E76F51";

// Swaps a trailing ".png" for ".prefab", so "ui/a.png" becomes "ui/a.prefab"; other keys come back
// unchanged. The size test comes first because the subtraction would wrap around on a key shorter
// than the ending.
std::string pngToTemplate(const std::string& key) {
    const std::string png = ".png";
    if (key.size() > png.size() && key.compare(key.size() - png.size(), png.size(), png) == 0)
        return key.substr(0, key.size() - png.size()) + ".prefab";
    return key;
}

// Turned half round about the y axis like the main camera, so that the number reads the right way
// from there.
Node hpText(const std::string& name, float size) {
    return textNode(name, "0", size, color::white).rotated(0, 180, 0);
}

Node ground() {
    Node g("ground");
    // 88 + 12 = 100 long. Centred at z = -88 / 2 + 4 = -40, the ground runs from -90 to 10, a
    // little past the balls' start and past the hero.
    float len = -kLaneStart + 12;
    g.add(Node("lanes").at(0, -0.05f, kLaneStart / 2 + 4).box(5 * kLaneGap + 1, 0.1f, len, "#5C4B51"));
    for (int i = 0; i < 4; ++i) {
        // Gives x = -4.5, -1.5, 1.5 and 4.5, halfway between neighbouring lane centres.
        float x = (static_cast<float>(i) - 1.5f) * kLaneGap;
        g.add(Node("stripe" + std::to_string(i + 1)).at(x, 0.01f, kLaneStart / 2 + 4).box(0.12f, 0.02f, len, "#F2CC8F"));
    }
    g.add(Node("grass").at(0, -0.2f, kLaneStart / 2).box(80, 0.1f, 160, "#2D4A3E"));
    return g;
}

// The ball is part of the stage but switched off, serving as the pattern its component field
// names. Its paths therefore begin with "trapBallTemplate/"; renaming the node means changing them
// and the field in arenaStage().
Node trapBall() {
    Node b("trapBallTemplate");
    b.active = false;
    b.layer = "Prop";
    b.at(0, 1.1f, 0);
    b.sphereTrigger(1.05f);
    b.add(Node("ball").shape("sphere", 2.0f, 2.0f, 2.0f, kBallCol));
    b.add(hpText("hp", 1.1f).at(0, 0.2f, 1.15f));
    b.add(Node("addIconHolder").at(0, 2.3f, 0));
    b.add(Node("addNameHolder").at(0, -0.55f, 1.2f));
    b.comp("GameObstacleHitChallengeVedIdov", {{"hpNumberScript", objRef("trapBallTemplate/hp")},
                                               {"trapBallObj", objRef("trapBallTemplate/ball")},
                                               {"addIconHolder", objRef("trapBallTemplate/addIconHolder")},
                                               {"addNameHolder", objRef("trapBallTemplate/addNameHolder")},
                                               {"bBoss", false}});
    return b;
}

// One flag sets both component fields, so a gate is either right or wrong. The trigger is 3 * 2 +
// 0.4 = 6.4 wide: with centres at -3.3 and 3.3 the two cover -6.5 to -0.1 and 0.1 to 6.5 and do
// not overlap.
Node wayGate(const std::string& name, const std::string& label, bool right, float x) {
    Node n(name);
    n.layer = "Prop";
    n.at(x, 0, 0);
    n.trigger(kLaneGap * 2 + 0.4f, 3.2f, 0.6f, 1.6f);
    n.add(modelkit::gate(label, right, kLaneGap * 2 + 0.2f, 3.0f));
    n.comp("GamePropVedIdovSelectWayChallenge", {{"bRightWay", right}, {"bWrongWay", !right}});
    return n;
}

// Nests the hero and its camera under one parent, side by side, so the camera is no child of the
// hero. Names used here recur in the paths below and in pad().
Node heroCarrier() {
    Node c("playerParent");
    Node player("player");
    player.layer = "Player";
    player.at(0, 0.6f, 0);
    // The hero's own collider is solid, not a trigger, and its kinematic body is moved by code,
    // not by gravity or pushes.
    player.collider = {
        {"shape", "box"}, {"size", {0.9f, 1.2f, 0.9f}}, {"center", {0, 0, 0}}, {"trigger", false}};
    player.body = {{"kinematic", true}, {"useGravity", false}};
    // The role model comes from the role-level row; the pendant shows on the right way.
    Node guaJian("guaJianRoot");
    guaJian.active = false;
    guaJian.at(0.45f, 1.2f, 0.2f);
    player.add(std::move(guaJian));
    player.add(hpText("hp", 0.8f).at(0, 4.1f, 0));  // above the role model's name plate
    // The revive area, on its own body like every collider under the hero but the hero's own.
    Node revive("reviveHurtBox");
    revive.layer = "Player";
    revive.body = {{"kinematic", true}, {"useGravity", false}};
    // 3 * 4 + 1 = 13 wide, so with the hero in the middle it reaches from -6.5 to 6.5 and takes in
    // all five lane centres.
    revive.trigger(kLaneGap * 4 + 1.0f, 3.0f, 12.0f, 1.0f);
    revive.comp("GameReviveHurtBox");
    player.add(std::move(revive));
    // Mirrors, sword ring, orb rings, thunder and sword boxes: the challenge hero's rig.
    addChallengeWeaponRig(player);
    json heroFields = {{"mainCamera", objRef("playerParent/nodeCamera/mainCamera")},
                       {"numberScript", objRef("playerParent/player/hp")},
                       {"guaJianRoot", objRef("playerParent/player/guaJianRoot")},
                       {"bulletNum", 1},
                       {"bulletRangeLevel", 1},
                       {"bulletRateLevel", 1}};
    // Adds the rig's references to the hero's own fields; a key present in both would take the
    // rig's value. The path passed must be where the player ends up in the stage.
    heroFields.update(challengeWeaponRigFields("playerParent/player"));
    player.comp("GamePlayerChallengeVedIdov", heroFields);
    c.add(std::move(player));
    Node rig("nodeCamera");
    Node cam("mainCamera");
    // High and steep: the whole 90 of lane is in view, the hero near the bottom.
    cam.at(0, 17.0f, 14.0f).rotated(36, 180, 0);
    cam.extra["camera"] = {{"fov", 60}, {"near", 0.3f}, {"far", 300}};
    rig.add(std::move(cam));
    c.add(std::move(rig));
    c.comp("GamePlayerParentChallengeVedIdov",
           {{"playerRef", objRef("playerParent/player")}, {"nodeCamera", objRef("playerParent/nodeCamera")}});
    return c;
}

// The target lies in another branch of the stage, so this node works only in a template that also
// holds heroCarrier().
Node pad() {
    Node p("pad");
    Node bg("controllerBg");
    bg.scaled(2, 2, 1);
    p.add(std::move(bg));
    p.add(Node("controllerBtn"));
    p.comp("MoveControllerChallengeVedIdov", {{"controllerBg", objRef("pad/controllerBg")},
                                             {"controllerBtn", objRef("pad/controllerBtn")},
                                             {"target", objRef("playerParent/player")}});
    return p;
}

Node arenaStage() {
    Node root("mao_shan_arena");
    Node light("Directional Light");
    light.rotated(50, 150, 0);
    light.extra["light"] = {{"type", "directional"}, {"color", "#FFF4E0"}, {"intensity", 0.8f}, {"shadows", true}};
    root.add(std::move(light));
    root.add(ground());
    Node holders("trapHolders");
    json list = json::array();
    // Creates trapHolder1 to trapHolder5 from x = -6 to 6 at the far end and lists them in the
    // same order, so a list index stands for a lane.
    for (int i = 0; i < 5; ++i) {
        std::string n = "trapHolder" + std::to_string(i + 1);
        holders.add(Node(n).at((static_cast<float>(i) - 2) * kLaneGap, 0, kLaneStart));
        list.push_back(objRef("trapHolders/" + n));
    }
    root.add(std::move(holders));
    root.add(trapBall());
    root.add(Node("bossHolder").at(0, 0, kLaneStart));
    Node ways("selectWayHolder");
    // The gates stand 18 in front of the balls' start, which leaves 70 of lane between them and
    // the hero.
    ways.at(0, 0, -70);
    ways.add(wayGate("rightWay", "正道", true, -3.3f));
    ways.add(wayGate("wrongWay", "魔道", false, 3.3f));
    root.add(std::move(ways));
    root.add(heroCarrier());
    root.add(pad());
    json fields = {{"trapHolderList", list},
                   {"trapBallTemplate", objRef("trapBallTemplate")},
                   {"bossHolder", objRef("bossHolder")},
                   {"selectWayHolder", objRef("selectWayHolder")}};
    root.comp("ChallengeStageVedIdov", fields);
    return root;
}

// Bosses are templates of their own, so their paths start at "hp" and "bossObj" without a stage
// prefix.
Node boss(int n) {
    static const char* bodies[] = {"#6A040F", "#3C096C", "#1B4332"};
    Node b("boss" + std::to_string(n));
    b.layer = "Prop";
    b.trigger(4.2f, 4.5f, 2.4f, 2.2f);
    Figure f;
    // The component below finds the figure by this name.
    f.name = "bossObj";
    // The three colours repeat: boss 4 looks like boss 1. The number has to start at 1, as 0 would
    // give index -1.
    f.body = bodies[(n - 1) % 3];
    f.legs = "#212529";
    f.skin = "#B7E4C7";
    f.weapon = Figure::Weapon::Sword;
    f.weaponColor = color::boss;
    f.hat = Figure::Hat::Crown;
    f.hatColor = color::coin;
    f.scale = 2.4f;
    f.states = {"idle", "move"};
    f.first = "move";
    Node look = modelkit::figure(f);
    // Figures look towards negative z, as the squad's forward weapons do, so the boss is turned
    // round to face the hero.
    look.rotated(0, 180, 0);
    b.add(std::move(look));
    b.add(hpText("hp", 1.6f).at(0, 6.2f, 0));
    b.comp("GameObstacleHitChallengeVedIdov",
           {{"hpNumberScript", objRef("hp")}, {"bossObj", objRef("bossObj")}, {"bBoss", true}});
    return b;
}

// A projectile of weapon w at a level: the talisman (weapon 1) in its colours; the other weapons'
// rows get a plain projectile of their colour until their own models come.
Node talisman(int weapon, int level) {
    static const char* cols[] = {"#FFF3B0", "#9BF6FF", "#CDB4DB", "#A0C4FF", "#CAFFBF", "#BDB2FF"};
    Node root("weapon" + std::to_string(weapon) + "_" + std::to_string(level));
    root.layer = "Bullet";
    root.sphereTrigger(0.3f);
    // Weapon 1 turns gold from level 5 on; at level 4 it still has the first table colour. Other
    // weapons keep one colour at every level, and numbers above 6 share the last.
    const char* col = weapon == 1 && level >= 5 ? "#FFD166" : cols[std::clamp(weapon, 1, 6) - 1];
    // Grows with the level: 0.24 at level 1 and 0.32 at level 5.
    root.add(modelkit::bullet("bulletSpr", col, 0.22f + 0.02f * level, 0.7f));
    root.comp("GameBulletChallenge", {{"speed", 40.0f}, {"bulletSpr", objRef("bulletSpr")}, {"bSuper", false}});
    return root;
}

// A scene picture: a flat disc with its word, facing the camera.
Node picture(const std::string& name, const std::string& word, const std::string& col, float size) {
    Node n(name);
    // A cylinder stands upright by itself; the quarter turn about x points its flat end along z.
    // The word sits at 0.06, clear of the disc's half thickness of 0.025.
    n.add(Node("disc").rotated(90, 0, 0).shape("cylinder", size, 0.05f, size, col));
    n.add(textNode("word", word, size * 0.32f, color::white).at(0, 0, 0.06f).rotated(0, 180, 0));
    return n;
}

// A ball's skill badge: a flat pill as wide as a lane allows, its word large enough to read down the
// lane (four characters fit between the round ends). The word faces the camera, which looks down on
// the lane: it stands far enough in front of the upright plate that its top half does not sink
// behind it.
Node badge(const std::string& name, const std::string& word, const std::string& col) {
    // The plate and the two half discs beyond its ends make 2.0 + 0.95 = 2.95, just under the lane
    // distance of 3, so badges on neighbouring lanes do not touch.
    constexpr float kHeight = 0.95f, kBody = 2.0f, kWord = 0.72f;
    Node n(name);
    n.add(Node("plate").box(kBody, kHeight, 0.05f, col));
    n.add(
        Node("left").at(-kBody / 2, 0, 0).rotated(90, 0, 0).shape("cylinder", kHeight, 0.05f, kHeight, col));
    n.add(
        Node("right").at(kBody / 2, 0, 0).rotated(90, 0, 0).shape("cylinder", kHeight, 0.05f, kHeight, col));
    n.add(textNode("word", word, kWord, color::white).at(0, 0, 0.35f).rotated(0, 180, 0));
    return n;
}

Node caption(const std::string& name, const std::string& word) {
    Node n(name);
    n.add(Node("band").box(2.6f, 0.5f, 0.04f, "#000000A0"));
    n.add(textNode("word", word, 0.34f, "#FFD166").at(0, 0, 0.15f).rotated(0, 180, 0));
    return n;
}

// Types count from 1. Anything lower takes the first colour and anything above 6 the last, so an
// unknown type still gets a badge.
const char* skillColor(int type) {
    static const char* cols[] = {"#3A86FF", "#E63946", "#F4A261", "#06D6A0", "#9B5DE5", "#FFD166"};
    return cols[std::clamp(type, 1, 6) - 1];
}

}  // namespace

// Each table is optional, and a missing one just skips its templates. The squad pictures and the
// boss's death effect are put in any case. Ids of the boss and bullet tables must be numbers,
// since std::stoi throws on other text.
void writeArenaContent(const json& cfg, const PutTemplate& put) {
    if (cfg.contains("challenge_mao_shan_stage_db"))
        for (auto& [id, row] : cfg["challenge_mao_shan_stage_db"].items()) put(row.value("prefab", ""), arenaStage());
    if (cfg.contains("challenge_mao_shan_boss_db"))
        for (auto& [id, row] : cfg["challenge_mao_shan_boss_db"].items())
            put(row.value("prefab", ""), boss(std::stoi(id)));
    // The outer id is the weapon and each entry of its group one level. A level missing or below 1
    // counts as 1.
    if (cfg.contains("challenge_bullet_level_db"))
        for (auto& [id, group] : cfg["challenge_bullet_level_db"].items())
            for (const auto& row : group)
                put(row.value("prefab", ""), talisman(std::stoi(id), std::max(1, row.value("level", 1))));
    if (cfg.contains("challenge_mao_shan_prop_skill_db")) {
        for (auto& [id, row] : cfg["challenge_mao_shan_prop_skill_db"].items()) {
            int type = row.value("type", 1);
            // The config names pictures, but the content is a node tree, so the key's ending is
            // changed before it is put.
            put(pngToTemplate(row.value("sceneIcon", "")),
                badge("icon", row.value("name", ""), skillColor(type)));
            put(pngToTemplate(row.value("sceneDescIcon", "")), caption("desc", row.value("desc", "")));
        }
    }
    // The first entry only fills index 0, so that the weapon number can be used as the index
    // directly.
    static const char* squad[] = {"", "天兵", "神将"};
    for (int w = 1; w <= 2; ++w)
        put("Assets/Game/res/ui/challenge/vedIdov/weapon" + std::to_string(w) + ".prefab",
            picture("weapon", squad[w], "#8D99AE", 0.6f));
    // Levels and weapons may share a hit effect; the set leaves one entry per key, so each effect
    // is put once.
    std::set<std::string> fx;
    if (cfg.contains("challenge_bullet_level_db"))
        for (auto& [id, group] : cfg["challenge_bullet_level_db"].items())
            for (const auto& row : group) fx.insert(row.value("hitEffPrefab", ""));
    fx.insert("Assets/Artist/effect/prefab/fx_boss_die_01.prefab");
    // Rows without an effect leave an empty key, which is skipped. The colour follows the key's
    // text: "fx_boss_die_01" contains "die" and turns red, the others yellow.
    for (const auto& key : fx)
        if (!key.empty()) put(key, effectModel(key, "", key.find("die") != std::string::npos ? "#FF6B6B" : "#FFE066"));
}

}  // namespace stagegen
