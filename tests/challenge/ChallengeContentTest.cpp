// The packed challenge content: every stage row's template holds the carrier, the hero and the pad;
// the segments its rows name are 119.9 long with a route and a solid floor, all but the last end with a
// pass wall, the last holds the big boss across the road; every gate kind is played; everything loads
// with the registered components; the arena balls' skill badges read down the lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Scene.h"
#include "framework/data/CfgLoader.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/shared/SharedComponents.h"
#include "support/PackedContent.h"

namespace {

using Json = nlohmann::ordered_json;
using support::packedTemplate;

// With exceptions off, a missing or broken file gives a discarded value instead of a throw; the
// is_object() check in SetUp() turns that into a failed test. The ordered type keeps rows in the
// order of the file.
Json shippedTables() {
    std::ifstream in(CfgLoader::sourceAssetPath());
    return Json::parse(in, nullptr, false);
}

// A list member of obj by reference (empty when it has none).
const Json& listOf(const Json& obj, const char* key) {
    // Static, because the function returns a reference: a local empty array would be gone before
    // the caller's loop reads it.
    static const Json none = Json::array();
    auto it = obj.find(key);
    return it != obj.end() && it->is_array() ? *it : none;
}

// The components of obj and its descendants by type, with the object they sit on.
void componentsOf(const Json& obj, std::multimap<std::string, const Json*>& out, std::vector<const Json*>& objs) {
    // Walks depth first, a parent before its children, so objs starts with obj itself and follows
    // the order of the template; the small boss check relies on that order. The pointers lead into
    // the json passed in, which has to outlive both containers.
    if (!obj.is_object()) return;
    objs.push_back(&obj);
    for (const auto& c : listOf(obj, "components")) out.emplace(c.value("type", ""), &obj);
    for (const auto& child : listOf(obj, "children")) componentsOf(child, out, objs);
}
// Returns the first component of the type, or null; a second one of the same type on the object is
// not seen.
const Json* component(const Json& obj, const std::string& type) {
    for (const auto& c : listOf(obj, "components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}
// Searches the direct children only, so a match also proves where the object hangs. findNamed()
// below is the one that searches the whole tree.
const Json* childNamed(const Json& obj, const std::string& name) {
    for (const auto& c : listOf(obj, "children"))
        if (c.value("name", "") == name) return &c;
    return nullptr;
}
// The collider's own x size, without the object's scale. An object with no box gives 0, which
// fails the road width check.
float boxWidth(const Json& obj) {
    const Json* box = component(obj, "BoxCollider");
    return box ? (*box)["size"][0].get<float>() : 0;
}

// Reads the shipped tables and checks the packed templates they name, partly as plain json and
// partly by building them in a fresh scene. gtest makes a new fixture object for each test, so cfg
// is read anew each time and a test cannot change it for the next.
class ChallengeContent : public ::testing::Test {
  protected:
    Json cfg = shippedTables();
    void SetUp() override {
        engine::Engine::instance().reset();
        engine::Scene::instance().reset();
        // Templates name their components by type, so the engine's, the shared and the challenge
        // components are all registered before loads() builds anything.
        engine::registerEngineComponents();
        registerSharedComponents();
        registerChallengeComponents();
        ASSERT_TRUE(cfg.is_object());
    }
    void TearDown() override {
        engine::Scene::instance().reset();
        engine::Engine::instance().reset();
    }
    // The template loads with the registered components and fields, without a problem.
    void loads(const std::string& key, const Json& j) {
        // Instantiation can give an object and still report problems, so both are checked. The key
        // goes into the message because one test loads many templates.
        std::vector<std::string> problems;
        engine::SceneObject* o = engine::Prefab::instantiate(j, nullptr, &problems);
        EXPECT_NE(o, nullptr) << key;
        EXPECT_TRUE(problems.empty()) << key << ": " << ::testing::PrintToString(problems);
        // Destroyed at once, so the objects of one template are not left in the scene while the
        // next is loaded.
        if (o) o->destroyImmediate();
    }
    // Gives the rows of both stage tables with a label such as "challenge_stage_db[1]" for the
    // failure messages. The pointers lead into cfg, so cfg must not be changed while they are in
    // use.
    std::vector<std::pair<std::string, const Json*>> stageRows() {
        std::vector<std::pair<std::string, const Json*>> out;
        for (const char* t : {"challenge_stage_db", "challenge_stage_b_db"}) {
            const Json& table = cfg.at(t);
            for (auto it = table.begin(); it != table.end(); ++it)
                out.emplace_back(t + std::string("[") + it.key() + "]", &*it);
        }
        return out;
    }
};

TEST_F(ChallengeContent, EveryStageRowHasItsCarrierHeroAndPad) {
    for (const auto& [name, row] : stageRows()) {
        std::string key = row->value("prefab", "");
        Json j = packedTemplate(key);
        ASSERT_FALSE(j.is_null()) << name << ": " << key << " is not packed";
        loads(key, j);
        const Json* carrier = childNamed(j, "playerParent");
        ASSERT_NE(carrier, nullptr) << name;
        const Json* parent = component(*carrier, "GamePlayerParentChallenge");
        ASSERT_NE(parent, nullptr) << name;
        // A missing speed reads as 0 and fails here as well: the carrier must have a forward speed
        // of its own.
        EXPECT_GT(parent->value("speedForward", 0.0f), 0) << name;
        EXPECT_NE(childNamed(j, "runNodeRoot"), nullptr) << name;
        EXPECT_NE(childNamed(j, "Directional Light"), nullptr) << name;
        const Json* pad = childNamed(j, "moveController");
        ASSERT_NE(pad, nullptr) << name;
        EXPECT_NE(component(*pad, "MoveControllerChallenge"), nullptr) << name;
        const Json* hero = childNamed(*carrier, "player");
        ASSERT_NE(hero, nullptr) << name;
        EXPECT_EQ(hero->value("layer", ""), "Player") << name;
        EXPECT_NE(component(*hero, "GamePlayerChallenge"), nullptr) << name;
        // Every collider under the hero but its own is on a body of its own, so it never counts as the
        // hero's wall or deadly contact.
        std::multimap<std::string, const Json*> comps;
        std::vector<const Json*> objs;
        componentsOf(*hero, comps, objs);
        for (const Json* o : objs) {
            // The comparison by address works because componentsOf() stores the address of the
            // very object it was given, so the hero's own collider is left out.
            if (o == hero || !component(*o, "BoxCollider")) continue;
            EXPECT_NE(component(*o, "RigidBody"), nullptr) << name << ": " << o->value("name", "");
        }
    }
}

TEST_F(ChallengeContent, SegmentsRunTheirLengthAndEndWithAPassWallOrTheBigBoss) {
    // The first three sets gather what is met across all the segments and are judged only after
    // the loops, since no single segment has to hold every kind. The fourth remembers which
    // segments are done.
    std::set<std::string> kinds, layers, tags, seen;
    for (const auto& [name, row] : stageRows()) {
        std::vector<std::string> segs = (*row)["smallRunNodeName"].get<std::vector<std::string>>();
        ASSERT_FALSE(segs.empty()) << name;
        for (size_t i = 0; i < segs.size(); ++i) {
            std::string key = (*row)["prefabPreName"].get<std::string>() + segs[i] + ".prefab";
            // Several rows may name the same segment, which is then checked once. The suffix keeps
            // a segment that is last in one row and in the middle of another apart, since the pass
            // wall and boss rules differ: it is checked once in each role.
            if (!seen.insert(key + (i + 1 == segs.size() ? "/last" : "")).second) continue;
            Json j = packedTemplate(key);
            ASSERT_FALSE(j.is_null()) << key << " is not packed";
            loads(key, j);
            const Json* points = component(j, "GamePoints");
            ASSERT_NE(points, nullptr) << key;
            ASSERT_GE((*points)["pointNodes"].size(), 2u) << key;
            std::multimap<std::string, const Json*> comps;
            std::vector<const Json*> objs;
            componentsOf(j, comps, objs);
            // The route runs towards negative z, so the smallest z is its end. Its points are told
            // by a name starting with 'p', a position and no components; a segment without such
            // points stays at 0 and fails the length check.
            float last = 0;
            for (const Json* o : objs)
                if (o->value("name", "").rfind('p', 0) == 0 && o->contains("position") && !o->contains("components"))
                    last = std::min(last, (*o)["position"][2].get<float>());
            EXPECT_NEAR(last, -119.9f, 0.2f) << key;
            int passWalls = 0, solidFloors = 0;
            for (const Json* o : objs) {
                if (o->contains("layer")) layers.insert((*o)["layer"].get<std::string>());
                if (o->contains("tag")) tags.insert((*o)["tag"].get<std::string>());
                if (o->value("layer", "") == "challengePassWall") ++passWalls;
                // A box without an isTrigger field counts as solid, since the field is read with
                // false as its default.
                if (const Json* b = component(*o, "BoxCollider"); b && !b->value("isTrigger", false)) ++solidFloors;
            }
            EXPECT_GE(solidFloors, 1) << key;
            for (const auto& [type, o] : comps) kinds.insert(type);
            // Small bosses: the first of the segment is flagged, the others are not.
            bool firstBoss = true;
            bool bigBoss = false;
            for (const Json* o : objs) {
                const Json* e = component(*o, "GameObstacleHitChallenge");
                if (!e) continue;
                EXPECT_GT(e->value("initHp", 0), 0) << key;
                if (e->value("bSmallBoss", false)) {
                    // The flag has to match firstBoss, which turns false after the first small
                    // boss: three of them must read true, false, false. First means first in the
                    // template's order, not nearest on the road.
                    EXPECT_EQ(e->value("bFirstSmallBoss", false), firstBoss) << key;
                    firstBoss = false;
                }
                if (e->value("bBigBoss", false)) {
                    bigBoss = true;
                    EXPECT_GE(boxWidth(*o), 5.0f) << key << ": the big boss stands across the road";
                    // Ahead means a smaller z, so a boss at -110 stands before an end at -119.9
                    // and passes.
                    EXPECT_GT((*o)["position"][2].get<float>(), last) << key << ": before the route's end";
                }
            }
            bool isLast = i + 1 == segs.size();
            // Exactly one wall on a middle segment and none on the last, so a doubled wall fails
            // too.
            EXPECT_EQ(passWalls, isLast ? 0 : 1) << key;
            EXPECT_EQ(bigBoss, isLast) << key;
        }
    }
    for (const char* k : {"GamePropAtkChallenge", "GamePropBulletRangeChallenge", "GamePropBulletRateChallenge",
                          "GamePropCoinChallenge", "GamePropHpAddChallenge", "GamePropPowerAddChallenge",
                          "GameRoleLevelChallenge", "GamePropJinXianChallenge", "GameObstacleHitChallenge",
                          "GamePropWomenChallenge", "GameRoadRampJump"})
        EXPECT_TRUE(kinds.count(k)) << k << " is not played";
    for (const char* l : {"SeparateWall", "StopForwardWall", "challengePassWall", "Prop"})
        EXPECT_TRUE(layers.count(l)) << l;
    EXPECT_TRUE(tags.count("WallDead"));
}

TEST_F(ChallengeContent, TheModelsTheTablesNameArePacked) {
    std::vector<std::string> keys;
    for (auto& [id, row] : cfg["challenge_role_level_up_db"].items()) {
        keys.push_back(row["challengePrefab"]);
        keys.push_back(row["wrongWayPrefab"]);
    }
    for (auto& [id, row] : cfg["challenge_hit_item_db"].items()) {
        keys.push_back(row["prefab"]);
        keys.push_back(row["wrongWayPrefab"]);
    }
    // Here a row is a list of levels, unlike in the other tables, so a second loop goes through
    // the levels of each weapon.
    for (auto& [id, levels] : cfg["challenge_bullet_level_db"].items())
        for (const auto& row : levels) keys.push_back(row["prefab"]);
    for (auto& [id, row] : cfg["challenge_equip_db"].items()) keys.push_back(row["itemPrefab"]);
    // These three are written out by hand, next to the keys gathered from the tables above.
    keys.push_back("Assets/Game/res/prefab/challengeStage/map/dropEquipChallenge.prefab");
    keys.push_back("Assets/Game/res/prefab/challengeStage/map/guajian.prefab");
    keys.push_back("Assets/Game/res/prefab/challengeStage/CustomHurtedNumber.prefab");
    for (const auto& key : keys) {
        Json j = packedTemplate(key);
        // A template that is not packed ends the test here, while a problem found by loads() is
        // noted and the loop goes on.
        ASSERT_FALSE(j.is_null()) << key << " is not packed";
        loads(key, j);
    }
    // A hero of a role level moves, stands and strikes, and wears its name plate.
    Json hero = packedTemplate(cfg["challenge_role_level_up_db"]["1"]["challengePrefab"]);
    EXPECT_NE(childNamed(hero, "levelNameParent"), nullptr);
    Json demon = packedTemplate(cfg["challenge_role_level_up_db"]["1"]["wrongWayPrefab"]);
    EXPECT_NE(childNamed(demon, "nameParent"), nullptr);
    const Json* anim = component(hero, "Animator");
    ASSERT_NE(anim, nullptr);
    std::set<std::string> states;
    for (const auto& s : (*anim)["states"]) states.insert(s["name"]);
    // The sets are compared as a whole, so an additional state fails as much as a missing one.
    EXPECT_EQ(states, (std::set<std::string>{"idle", "move", "atk"}));
}

// A json vector member (x, y, z), or the default.
float axis(const Json& obj, const char* key, int i, float none) {
    // A missing member or one with too few numbers gives none, so the caller picks the neutral
    // value: 0 for a position, 1 for a scale.
    auto it = obj.find(key);
    return it != obj.end() && it->is_array() && it->size() > static_cast<size_t>(i) ? (*it)[i].get<float>()
                                                                                    : none;
}
// Searches depth first from obj itself and returns the first match, or null. The pointer leads
// into obj.
const Json* findNamed(const Json& obj, const std::string& name) {
    if (obj.value("name", "") == name) return &obj;
    for (const auto& c : listOf(obj, "children"))
        if (const Json* hit = findNamed(c, name)) return hit;
    return nullptr;
}

// The skill badges over the arena's balls: the word is big beside the ball (2 across) and stands in
// front of its upright plate by enough that the camera, looking down on the lane, sees all of it.
TEST_F(ChallengeContent, TheArenaBallsSkillBadgesReadDownTheLane) {
    Json arena = packedTemplate(cfg.at("challenge_mao_shan_stage_db").at("2001").value("prefab", ""));
    const Json* cam = arena.is_null() ? nullptr : findNamed(arena, "mainCamera");
    ASSERT_TRUE(cam);
    // The tables give degrees and std::sin needs radians: 30 degrees become about 0.52.
    float pitch = axis(*cam, "rotation", 0, 0) * 3.14159265f / 180;
    // About 11.5 degrees. For a camera looking almost level the sine below would be near 0 and the
    // distance check would ask for nothing.
    ASSERT_GT(pitch, 0.2f);
    int badges = 0;
    for (const auto& [id, row] : cfg.at("challenge_mao_shan_prop_skill_db").items()) {
        std::string key = row.value("sceneIcon", "");
        // The row names an icon picture while the badge is packed as a template beside it:
        // "a/b.png" is looked up as "a/b.prefab". Other keys are used as they are.
        if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0)
            key = key.substr(0, key.size() - 4) + ".prefab";
        Json badge = packedTemplate(key);
        ASSERT_FALSE(badge.is_null()) << key;
        const Json* word = childNamed(badge, "word");
        const Json* text = word ? component(*word, "TextMesh") : nullptr;
        ASSERT_TRUE(text) << key;
        // The letter height in world units as the size and scale give it: fontSize 60 with
        // characterSize 0.1 is 60 x 0.1 / 10 = 0.6, just enough.
        float h = (*text)["fontSize"].get<float>() * (*text)["characterSize"].get<float>() / 10;
        EXPECT_GE(h, 0.6f) << key << " " << (*text)["text"];
        float front = 0;
        for (const auto& part : listOf(badge, "children")) {
            if (&part == word) continue;
            // A flat part: a unit shape scaled, its thinnest side its thickness.
            float thick =
                std::min({axis(part, "scale", 0, 1), axis(part, "scale", 1, 1), axis(part, "scale", 2, 1)});
            // The front face of the part lies half its thickness before its centre: at z 0 and 0.1
            // thick it reaches 0.05. The largest of these is what the word has to clear.
            front = std::max(front, axis(part, "position", 2, 0) + thick / 2);
        }
        // Seen from above at the pitch, the upper half of the word needs this much room before the
        // plate. A word 0.6 high under a pitch of 30 degrees needs 0.3 x 0.5 = 0.15.
        EXPECT_GE(axis(*word, "position", 2, 0) - front, h / 2 * std::sin(pitch))
            << key << ": the word's top sinks behind its plate";
        ++badges;
    }
    // Keeps the test from passing on an empty or shortened table, where the loop would check
    // little or nothing.
    EXPECT_GE(badges, 6);
}

}  // namespace
