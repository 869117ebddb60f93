/*
 * Builds the challenge weapons as Node trees, in two halves that meet through names and asset
 * keys. addChallengeWeaponRig hangs six inactive roots under the hero, and
 * challengeWeaponRigFields returns the references to those same roots, so a root renamed in one
 * must be renamed in the other. challengeWeaponModels walks the level rows of the config and pairs
 * each prefab key with a freshly built model, then adds the models whose keys are fixed here. The
 * small builders above them share helpers for damage areas, swords and rings, and keep no state
 * between calls.
 */
#include "ChallengeWeaponModels.h"

#include <cmath>

#include "modelkit/Kit.h"

namespace stagegen {

namespace {

constexpr const char* gold = "#FFC83D";
constexpr const char* violet = "#9B5DE5";
constexpr const char* silverBlue = "#A8C5E8";
constexpr const char* darkTeal = "#0B6E6E";
constexpr const char* ghostTeal = "#5EEAD4";
constexpr const char* talisman = "#FFE14D";
constexpr const char* map = "Assets/Game/res/prefab/challengeStage/map/";
constexpr const char* bulletDir = "Assets/Game/res/prefab/challenge/bullet/";

// As many as the top level, a reward and equipment can ask.
constexpr int kMirrors = 6;
// Also the divisor of the circle in ring(), so changing it respaces the holders as well as adding
// or removing some.
constexpr int kHolders = 8;
constexpr int kShownSwords = 7;
// Used both for the models that are built and for the list of references to them; a single count
// keeps every listed key backed by a model.
constexpr int kSwordModels = 12;

// The one place that forms a sword's key: the rig's prefab list and the model table both call it,
// so the two cannot drift apart.
std::string swordKey(int k) { return std::string(bulletDir) + "feijian" + std::to_string(k) + ".prefab"; }

// A damage node of a kind on the "PropNode" layer, ended after life seconds (0: never by itself).
Node damageNode(const std::string& name, int propId, float life, Vec box, float cz = 0) {
    Node n(name);
    n.layer = "PropNode";
    // Centring at half the height puts the bottom of the box on the node's origin, so a 3.0 high
    // box covers 0 to 3.0 above it. cz slides the box along z for areas that start at the node
    // instead of surrounding it.
    n.collider = {{"shape", "box"}, {"size", {box.x, box.y, box.z}}, {"center", {0, box.y / 2, cz}}, {"trigger", true}};
    n.body = {{"kinematic", true}, {"useGravity", false}};
    n.comp("GamePropNodeChallenge", {{"propId", propId}});
    if (life > 0) n.comp("LifeSpan", {{"seconds", life}});
    return n;
}

// The blade hangs under bulletSpr, which holds the fixed turn of -90 degrees, so callers can place
// and turn the outer node freely. Both glows start inactive and take the blade's length along z.
Node sword(const std::string& name, float len, bool withEffects) {
    Node s(name);
    Node spr("bulletSpr");
    spr.rotated(-90, 0, 0);
    Node look = modelkit::sword("look", len);
    spr.add(std::move(look));
    s.add(std::move(spr));
    if (withEffects) {
        Node blue("blueEff");
        blue.active = false;
        blue.add(Node("glow").shape("sphere", 0.5f, 0.5f, len, "#3A86FF80"));
        Node red("redEff");
        red.active = false;
        red.add(Node("glow").shape("sphere", 0.6f, 0.6f, len, "#E6394680"));
        s.add(std::move(blue));
        s.add(std::move(red));
    }
    return s;
}

// A flying sword: a pooled projectile of weapon 5.
Node swordModel(int k) {
    // The length 1.4 appears again in the collider below; change the two together or the hit box
    // no longer fits the blade.
    Node s = sword("feijian" + std::to_string(k), 1.4f, true);
    s.layer = "Bullet";
    s.collider = {{"shape", "box"}, {"size", {0.3f, 0.3f, 1.4f}}, {"center", {0, 0, 0}}, {"trigger", true}};
    s.body = {{"kinematic", true}, {"useGravity", false}};
    // The reference finds its target by name, so it depends on sword() calling its child
    // bulletSpr.
    s.comp("GameBulletChallenge", {{"speed", 22.0f}, {"bulletSpr", objRef("bulletSpr")}});
    return s;
}

Node mirrorBeam() {
    // One unit long ahead (-z); the hero scales it along z to the weapon's range.
    Node n = damageNode("baguajingBeam", 1, 1.5f, {1.0f, 0.6f, 1.0f}, -0.5f);
    // Beam, core and trigger all span z from 0 to -1. Scaling along z therefore moves the far end
    // alone: a scale of 8 reaches from 0 to -8 while the near end stays at the origin.
    n.add(Node("beam").at(0, 0.3f, -0.5f).box(0.35f, 0.12f, 1.0f, "#FFE08AC0"));
    n.add(Node("core").at(0, 0.3f, -0.5f).box(0.12f, 0.06f, 1.0f, gold));
    return n;
}

// Both sizes use propId 3 and differ in name and width; w sets the trigger's footprint and the
// ground ring together, so the ring shows the area that is hit.
Node thunderStrike(bool big) {
    float w = big ? 2.2f : 1.4f;
    Node n = damageNode(big ? "leibao" : "tianlei", 3, 0.8f, {w, 3.0f, w});
    n.add(Node("bolt").at(0, 3.0f, 0).box(0.25f, 6.0f, 0.25f, violet));
    n.add(Node("zig").at(0.3f, 4.2f, 0).rotated(0, 0, 30).box(0.2f, 1.6f, 0.2f, "#C77DFF"));
    n.add(Node("ring").at(0, 0.05f, 0).shape("cylinder", w, 0.08f, w, "#C77DFFA0"));
    return n;
}

Node thunderCloud() {
    Node n = damageNode("leicloud", 4, 2.5f, {5.5f, 3.0f, 4.0f});
    for (int i = 0; i < 5; ++i) {
        // Five puffs run from x = -2 to 2, one unit apart. The i % 2 term lifts every second one
        // from 4.2 to 4.4, which breaks up the straight row.
        float x = -2.0f + static_cast<float>(i);
        n.add(Node("puff" + std::to_string(i)).at(x, 4.2f + 0.2f * static_cast<float>(i % 2), 0)
                  .shape("sphere", 1.6f, 0.9f, 1.6f, "#5A189AD0"));
    }
    for (int i = 0; i < 3; ++i)
        n.add(Node("rain" + std::to_string(i)).at(-1.5f + 1.5f * static_cast<float>(i), 2.0f, 0)
                  .box(0.15f, 3.6f, 0.15f, violet));
    return n;
}

Node wanJianJue() {
    // Uses the same propId and life as thunderCloud, with a trigger one unit deeper.
    Node n = damageNode("wanjianjue", 4, 2.5f, {5.5f, 3.0f, 5.0f});
    for (int i = 0; i < 9; ++i) {
        float x = -2.0f + 0.5f * static_cast<float>(i);
        // The remainder deals the swords over three rows at z = -1.2, 0 and 1.2 while x advances
        // by 0.5. For i = 5 that gives x = 0.5, z = 1.2 and height 1.9.
        float z = (i % 3 - 1) * 1.2f;
        Node s = sword("s" + std::to_string(i), 1.6f, false);
        s.at(x, 1.6f + 0.3f * static_cast<float>(i % 2), z).rotated(90, 0, 0);
        n.add(std::move(s));
    }
    return n;
}

Node extraSword() {
    // Only the damage node carries a collider; the sword added below is purely a look, since
    // sword() makes none.
    Node n = damageNode("feijianExtra", 2, 1.2f, {1.6f, 2.5f, 1.6f});
    Node s = sword("big", 3.0f, false);
    s.at(0, 1.6f, 0).rotated(90, 0, 0);
    n.add(std::move(s));
    return n;
}

Node talismanNode() {
    // Life 0 leaves out the LifeSpan component, so the talisman stays until something else removes
    // it.
    Node n = damageNode("prop2NodeLanFu", 2, 0, {4.5f, 2.0f, 1.0f});
    n.add(Node("paper").at(0, 1.2f, 0).box(1.2f, 1.8f, 0.08f, talisman));
    // The paper is 0.08 thick, so its face lies at z = -0.04; the mark's centre at -0.05 keeps it
    // on the surface instead of buried inside.
    n.add(Node("mark").at(0, 1.2f, -0.05f).box(0.2f, 1.2f, 0.02f, "#D62828"));
    return n;
}

Node orbModel() {
    Node n("youmingzhu");
    n.layer = "Bullet";
    n.sphereTrigger(0.35f);
    n.body = {{"kinematic", true}, {"useGravity", false}};
    n.add(Node("ball").shape("sphere", 0.5f, 0.5f, 0.5f, darkTeal));
    n.add(Node("glow").shape("sphere", 0.7f, 0.7f, 0.7f, "#14B8A650"));
    // Speed 0 sets the orb apart from the flying sword's 22: its GameBulletChallenge is given no
    // travel of its own.
    n.comp("GameBulletChallenge", {{"speed", 0.0f}});
    return n;
}

Node orbBlast() {
    Node n("bulletLightBallBomb");
    n.layer = "Bullet";
    n.sphereTrigger(1.2f);
    n.body = {{"kinematic", true}, {"useGravity", false}};
    n.add(Node("burst").shape("sphere", 2.2f, 2.2f, 2.2f, "#0B6E6E90"));
    n.comp("GameBulletChallenge", {{"speed", 0.0f}});
    n.comp("LifeSpan", {{"seconds", 0.5f}});
    return n;
}

// One builder for both ghosts: last selects the red legs, dark hair, tall hat and larger scale.
// The name becomes the figure's name, by which ghostModel refers to it.
Node ghostLook(const std::string& name, bool last) {
    modelkit::Figure f;
    f.name = name;
    f.body = ghostTeal;
    f.legs = last ? "#C1121F" : darkTeal;
    f.hair = last ? "#1B1B1B" : darkTeal;
    f.hat = last ? modelkit::Figure::Hat::Tall : modelkit::Figure::Hat::None;
    f.hatColor = "#C1121F";
    f.scale = last ? 0.6f : 0.5f;
    f.shadow = 0.3f;
    f.states = {"idle", "move", "atk"};
    return modelkit::figure(f);
}

Node ghostModel() {
    Node n("guiFollower");
    // Both looks are always in the tree and the second starts inactive, so changing the ghost's
    // form is a matter of switching nodes. Their names must match the objRef strings below.
    n.add(ghostLook("guiWawa", false));
    Node xin = ghostLook("guiXinniang", true);
    xin.active = false;
    n.add(std::move(xin));
    n.comp("GameFollowerChallenge", {{"guiWawa", objRef("guiWawa")}, {"guiXinniang", objRef("guiXinniang")}});
    return n;
}

Node ghostBullet() {
    Node n("guiBullet");
    n.layer = "Bullet";
    n.sphereTrigger(0.2f);
    n.add(modelkit::bullet("bulletSpr", ghostTeal, 0.18f, 0.45f));
    n.comp("GameBulletChallenge", {{"speed", 22.0f}, {"bulletSpr", objRef("bulletSpr")}});
    return n;
}

// A trigger box that starts at the hero and reaches ahead: the centre at -size.z / 2 makes a depth
// of 8 cover z from 0 to -8, with nothing behind. It begins inactive, so it has to be switched on
// before use.
Node box(const std::string& name, const std::string& component, Vec size) {
    Node n(name);
    n.active = false;
    n.layer = "Player";
    n.collider = {{"shape", "box"}, {"size", {size.x, size.y, size.z}}, {"center", {0, size.y / 2, -size.z / 2}},
                  {"trigger", true}};
    n.body = {{"kinematic", true}, {"useGravity", false}};
    n.comp(component);
    return n;
}

Node ring(const std::string& name, float radius, float y) {
    Node r(name);
    r.active = false;
    r.at(0, y, 0);
    for (int k = 1; k <= kHolders; ++k) {
        // Holder 1 sits at angle 0, straight along +z, and each next one 45 degrees further. With
        // radius 1.5, holder 2 lands at about x = 1.06, z = 1.06.
        float a = 6.2831853f * static_cast<float>(k - 1) / kHolders;
        r.add(Node("holder" + std::to_string(k)).at(radius * std::sin(a), 0, radius * std::cos(a)));
    }
    return r;
}

}  // namespace

void addChallengeWeaponRig(Node& hero) {
    Node mirrors("baGuaJingRoot");
    mirrors.active = false;
    mirrors.at(0, 2.6f, 0);
    for (int k = 1; k <= kMirrors; ++k) {
        float a = 6.2831853f * static_cast<float>(k - 1) / kMirrors;
        Node m("baguajing" + std::to_string(k));
        m.active = false;
        // The factor 57.29578 turns radians into degrees, so each mirror is turned by the same
        // angle that places it. Mirror 2 has a = 60 degrees, giving x = 0.95, z = 0.55 and a turn
        // of 60.
        m.at(1.1f * std::sin(a), 0, 1.1f * std::cos(a)).rotated(0, a * 57.29578f, 0);
        m.add(Node("frame").rotated(90, 0, 0).shape("cylinder", 0.55f, 0.06f, 0.55f, gold));
        m.add(Node("glass").at(0, 0, 0.04f).rotated(90, 0, 0).shape("cylinder", 0.36f, 0.04f, 0.36f, "#FFF3B0"));
        mirrors.add(std::move(m));
    }
    hero.add(std::move(mirrors));

    Node swords("feiJianRoot");
    swords.active = false;
    swords.at(0, 2.1f, 0.6f);
    for (int k = 1; k <= kShownSwords; ++k) {
        Node s = sword("bulletJian" + std::to_string(k) + "Challenge", 1.2f, true);
        // Integer halves fan the swords out from the middle: k = 1 gives 0, 2 gives -0.35, 3 gives
        // 0.35, and 6 and 7 end at -1.05 and 1.05. Lower numbers are thus nearest the centre.
        float x = 0.35f * static_cast<float>((k % 2 == 1) ? (k / 2) : -(k / 2));
        s.at(x, 0, 0).rotated(-60, 0, 0);
        s.collider = {{"shape", "box"}, {"size", {0.3f, 0.3f, 1.2f}}, {"center", {0, 0, 0}}, {"trigger", true}};
        // Its own body: a sword's contacts are never the hero's.
        s.body = {{"kinematic", true}, {"useGravity", false}};
        s.comp("GameBulletChallenge", {{"speed", 22.0f}});
        // Each sword is inactive as well as its root, so showing one takes both switches.
        s.active = false;
        swords.add(std::move(s));
    }
    hero.add(std::move(swords));

    hero.add(ring("lightBallRoot", 1.5f, 1.0f));
    hero.add(ring("lightBallRoot2", 2.2f, 1.4f));
    hero.add(box("tianLeiTriggerBox", "GamePropNodeTianLei", {5.5f, 3.0f, 8.0f}));
    hero.add(box("feiJianTriggerBox", "GameFeiJianTriggerBox", {5.5f, 3.0f, 14.0f}));
}

json challengeWeaponRigFields(const std::string& heroPath) {
    // The slash is added only for a real path: "a/b" gives "a/b/feiJianRoot", while an empty path,
    // with the hero as the template's root, gives plain "feiJianRoot".
    std::string p = heroPath.empty() ? "" : heroPath + "/";
    json list = json::array();
    for (int k = 1; k <= kSwordModels; ++k) list.push_back(assetKey(swordKey(k)));
    return {{"baGuaJingRoot", objRef(p + "baGuaJingRoot")},
            {"feiJianRoot", objRef(p + "feiJianRoot")},
            {"lightBallRoot", objRef(p + "lightBallRoot")},
            {"lightBallRoot2", objRef(p + "lightBallRoot2")},
            {"tianLeiTriggerBox", objRef(p + "tianLeiTriggerBox")},
            {"feiJianTriggerBox", objRef(p + "feiJianTriggerBox")},
            {"feiJianPrefabList", list}};
}

std::vector<std::pair<std::string, Node>> challengeWeaponModels(const json& cfg) {
    std::vector<std::pair<std::string, Node>> out;
    // The table must be present in cfg: indexing a const json does not create a missing key.
    const json& levels = cfg["challenge_bullet_level_db"];
    // Returns a copy, so the range loops below hold a value that lives for the whole loop. A
    // weapon with no rows gives an empty array and adds nothing.
    auto rows = [&](const char* id) {
        return levels.contains(id) ? levels[id] : json::array();
    };
    // A row lacking the field gives an entry with an empty key, and rows sharing a prefab give
    // repeated keys; nothing here merges or drops them.
    for (const auto& r : rows("2")) out.emplace_back(r.value("prefab", ""), mirrorBeam());
    for (const auto& r : rows("3")) {
        out.emplace_back(r.value("prefab", ""), ghostModel());
        out.emplace_back(r.value("followerBulletPrefab", ""), ghostBullet());
    }
    for (const auto& r : rows("4")) {
        out.emplace_back(r.value("prefab", ""), thunderStrike(false));
        out.emplace_back(r.value("leiBaoPrefab", ""), thunderStrike(true));
        out.emplace_back(r.value("leiCloudPrefab", ""), thunderCloud());
    }
    for (const auto& r : rows("5")) {
        out.emplace_back(r.value("extraFeiJianPrefab", ""), extraSword());
        out.emplace_back(r.value("wanJianJuePrefab", ""), wanJianJue());
    }
    for (const auto& r : rows("6")) out.emplace_back(r.value("prefab", ""), orbModel());
    // The swords are built for the fixed count and not per row of weapon 5, because the hero's
    // prefab list names all of them whatever the table holds.
    for (int k = 1; k <= kSwordModels; ++k) out.emplace_back(swordKey(k), swordModel(k));
    out.emplace_back(std::string(map) + "prop2NodeLanFu.prefab", talismanNode());
    out.emplace_back(std::string(map) + "bulletLightBallBombChallenge.prefab", orbBlast());
    return out;
}

}  // namespace stagegen
