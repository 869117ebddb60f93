/*
 * Builds the arena's tables, stage and templates as JSON in memory and runs the challenge mode on
 * them inside a gtest fixture. SetUp loads the tables, registers the component types and installs
 * an asset source that answers from the templates map. placeStage then instantiates the stage and
 * fills stage, spawner and hero, which the tests and helpers such as balls() and boss() read, so
 * it has to come before them. The run's own flags are static members of the manager, which
 * placeStage and start set in a fixed order. TearDown unhooks what SetUp installed and resets the
 * scene.
 */
#pragma once
// The arena on small hand-made tables and templates: skills of every type, two trap groups, two
// bosses, weapon 1's levels, and a stage with five lanes, a ball template, the way gates, the hero's
// carrier and camera. Templates are served from memory; contacts are called directly.
#include <map>
#include <string>

#include "challenge/ChallengeFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/SharedComponents.h"
#include "modes/vedidov/ChallengeStageVedIdov.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerParentChallengeVedIdov.h"
#include "modes/vedidov/GamePropVedIdovSelectWayChallenge.h"
#include "modes/vedidov/VedIdovComponents.h"

namespace arena_fixture {

// id, type, weight, threeToOneWeight, addCount.
struct Skill {
    // kSkills fills these by position, so the order counts; tables() writes three as
    // threeToOneWeight and count as addCount.
    int id, type, weight, three, count;
};
// Type 1 appears twice, with counts 1 and 3; from id 2 on the type is id - 1. Id 8 alone has a
// threeToOneWeight of 0, so it differs from the rest in that column.
inline const Skill kSkills[] = {{1, 1, 10, 10, 1}, {2, 1, 10, 10, 3}, {3, 2, 10, 10, 2}, {4, 3, 10, 10, 2},
                                {5, 4, 10, 10, 1}, {6, 5, 10, 10, 2}, {7, 6, 10, 10, 5}, {8, 7, 10, 0, 1}};

// Starts from the base fixture's tables: item_db just gains row 51, while the tables assigned
// whole replace any of the same name. The result is a value, so a derived fixture can add rows to
// its copy and load that instead, as ArenaHero does.
inline Json tables() {
    Json t = challenge_fixture::tables();
    t["item_db"]["51"] = {{"id", "51"}, {"type", 1}};
    Json skills = Json::object();
    for (const Skill& s : kSkills) {
        std::string id = std::to_string(s.id);
        skills[id] = {{"id", id},
                      {"type", s.type},
                      {"name", "s" + id},
                      {"desc", "d" + id},
                      {"weight", s.weight},
                      {"threeToOneWeight", s.three},
                      {"addCount", s.count},
                      {"sceneIcon", ""},
                      {"sceneDescIcon", ""}};
    }
    t["challenge_mao_shan_prop_skill_db"] = skills;
    Json levels = Json::object();
    // Row n takes points[n - 1], so row 1 has 0 and row 4 has 10. The shared baseAtkRatio of 1.5
    // is the first factor in the power sums that the hero tests work out.
    int points[] = {0, 1, 5, 10};
    for (int n = 1; n <= 4; ++n)
        levels[std::to_string(n)] = {
            {"id", std::to_string(n)}, {"point", points[n - 1]}, {"baseAtkRatio", 1.5}};
    t["challenge_mao_shan_role_level_up_atk_level_db"] = levels;
    // Group "1": positions 0..3 (three rows spawned); group "2": positions 0..1 (one row).
    Json g1 = Json::array(), g2 = Json::array();
    // Trap groups are arrays of rows under one id, unlike the boss table below, which has a single
    // object per id. The five entries of a row match the five lanes of stageJson().
    for (int r = 0; r < 4; ++r) g1.push_back({{"id", "1"}, {"idx", r}, {"trapConfigArr", {0, 1, 2, 0, 1}}});
    for (int r = 0; r < 2; ++r) g2.push_back({{"id", "2"}, {"idx", r}, {"trapConfigArr", {1, 0, 0, 0, 0}}});
    t["challenge_mao_shan_trap_config_db"] = {{"1", g1}, {"2", g2}};
    t["challenge_mao_shan_boss_db"] = {{"1", {{"id", "1"}, {"name", "b1"}, {"prefab", "boss1"}}},
                                       {"2", {{"id", "2"}, {"name", "b2"}, {"prefab", "boss2"}}}};
    Json w1 = Json::array();
    // Levels 0 to 2 fire one bullet; level 3 fires three and is the last. The prefab names must be
    // keys of the fixture's templates map, or the asset source returns null for them.
    for (int lv = 0; lv <= 3; ++lv)
        w1.push_back({{"id", "1"},
                      {"level", lv},
                      {"prefab", "talisman"},
                      {"hitEffPrefab", "hitfx"},
                      {"power", 1.0},
                      {"rate", 1.0},
                      {"range", 1.0},
                      {"bulletNum", lv < 3 ? 1 : 3},
                      {"bLast", lv == 3}});
    t["challenge_bullet_level_db"] = {{"1", w1}};
    t["challenge_mao_shan_bullet_rate_db"] = {{"1", {{"id", "1"}, {"rate", 0.5}}}};
    t["challenge_mao_shan_bullet_range_db"] = {{"1", {{"id", "1"}, {"range", 30.0}}}};
    t["challenge_mao_shan_weapon_db"] = {{"1", {{"id", "1"}, {"prefabFollow", ""}}}};
    return t;
}

// Wraps a path as a reference from a component field to an object. Paths join child names with
// slashes and leave out the root's own name, as in "lanes/lane3".
inline Json oref(const std::string& path) { return {{"ref", path}}; }

// The boss flag sets both the active state and bBoss. The stage's ballTemplate therefore starts
// inactive, while boss1 and boss2 come out active.
inline Json ballJson(const std::string& name, bool boss) {
    return {{"name", name},
            {"layer", "Prop"},
            {"active", boss},
            {"components",
             {{{"type", "SphereCollider"}, {"radius", 1.0}, {"isTrigger", true}},
              {{"type", "GameObstacleHitChallengeVedIdov"}, {"bBoss", boss}}}},
            {"children", {{{"name", "ball"}}, {{"name", "icon"}}}}};
}

inline Json stageJson() {
    Json holders = Json::array(), refs = Json::array();
    // Lane x is (i - 2) * 3, so lane1 to lane5 stand at -6, -3, 0, 3 and 6. The references are
    // pushed in the same order, so index i of trapHolderList is lane i + 1.
    for (int i = 0; i < 5; ++i) {
        std::string n = "lane" + std::to_string(i + 1);
        holders.push_back({{"name", n}, {"position", {(i - 2) * 3.0, 0, -88}}});
        refs.push_back(oref("lanes/" + n));
    }
    // bWrongWay is the negation of bRightWay, so a gate has exactly one of them set. Boxes 6 wide
    // at x -3.3 and 3.3 cover 0.3 to 6.3 on either side and leave a 0.6 gap in the middle.
    auto gate = [](const char* name, bool right, float x) {
        return Json{
            {"name", name},
            {"layer", "Prop"},
            {"position", {x, 0, 0}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {6, 3, 0.5}}, {"isTrigger", true}},
              {{"type", "GamePropVedIdovSelectWayChallenge"}, {"bRightWay", right}, {"bWrongWay", !right}}}}};
    };
    Json player = {{"name", "player"},
                   {"layer", "Player"},
                   {"position", {0, 0.6, 0}},
                   {"components",
                    {{{"type", "BoxCollider"}, {"size", {0.8, 1.2, 0.8}}, {"isTrigger", true}},
                     {{"type", "GamePlayerChallengeVedIdov"},
                      {"mainCamera", oref("playerParent/nodeCamera/mainCamera")},
                      {"bulletNum", 1}}}}};
    Json camera = {{"name", "nodeCamera"},
                   {"children",
                    {{{"name", "mainCamera"},
                      {"position", {0, 9, 9}},
                      {"rotation", {35, 180, 0}},
                      {"components", {{{"type", "Camera"}}}}}}}};
    // ArenaHero::stageJson() reaches into this tree by index: children[4] is playerParent, its
    // children[0] the player, and the player's components[1] the hero script. Inserting or
    // reordering entries here means changing those indices too.
    return {{"name", "stage"},
            {"components",
             {{{"type", "ChallengeStageVedIdov"},
               {"trapHolderList", refs},
               {"trapBallTemplate", oref("ballTemplate")},
               {"bossHolder", oref("bossHolder")},
               {"selectWayHolder", oref("ways")}}}},
            {"children",
             {{{"name", "lanes"}, {"children", holders}},
              ballJson("ballTemplate", false),
              {{"name", "bossHolder"}, {"position", {0, 0, -88}}},
              {{"name", "ways"},
               {"position", {0, 0, -70}},
               {"children", {gate("rightWay", true, -3.3f), gate("wrongWay", false, 3.3f)}}},
              {{"name", "playerParent"},
               {"components",
                {{{"type", "GamePlayerParentChallengeVedIdov"},
                  {"playerRef", oref("playerParent/player")},
                  {"nodeCamera", oref("playerParent/nodeCamera")}}}},
               {"children", {player, camera}}}}}};
}

// The reference "spr" counts from the talisman's own root, because the template is instantiated by
// itself and not as a part of the stage.
inline Json talismanJson() {
    return {{"name", "talisman"},
            {"layer", "Bullet"},
            {"components",
             {{{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}},
              {{"type", "GameBulletChallenge"}, {"speed", 30.0}, {"bulletSpr", oref("spr")}}}},
            {"children", {{{"name", "spr"}}}}};
}

}  // namespace arena_fixture

// A derived fixture extends this by adding to templates after SetUp and by overriding stageJson();
// both take effect when placeStage runs.
struct ArenaFixture : ChallengeFixture {
    using M = mgrChallengeVedIdovGame;
    // Looked up at the time of a request, so entries added after the source is installed are still
    // found.
    std::map<std::string, Json> templates;
    std::vector<std::string> loads;
    engine::SceneObject* stage = nullptr;
    ChallengeStageVedIdov* spawner = nullptr;
    GamePlayerChallengeVedIdov* hero = nullptr;
    // The boss pick hook counts its calls here and stores the callback without running it; a test
    // calls pickClose itself to close the pick.
    int picksOpened = 0;
    std::function<void()> pickClose;

    void SetUp() override {
        ChallengeFixture::SetUp();
        engine::Scene::instance().reset();
        engine::registerEngineComponents();
        registerSharedComponents();
        registerChallengeComponents();
        registerVedIdovComponents();
        for (const char* l : {"Player", "Bullet", "Prop", "PropNode"}) engine::Layers::getOrAdd(l);
        loadTables(arena_fixture::tables());
        templates["boss1"] = arena_fixture::ballJson("boss1", true);
        templates["boss2"] = arena_fixture::ballJson("boss2", true);
        templates["talisman"] = arena_fixture::talismanJson();
        templates["hitfx"] = Json{{"name", "hitfx"}};
        templates[GameObstacleHitChallengeVedIdov::DIE_EFFECT] = Json{{"name", "diefx"}};
        // The builder keeps its own copy of the JSON, so a later edit of templates does not alter
        // a template already handed out.
        RunAssets::setSource([this](const std::string& key) -> RunAssets::TemplatePtr {
            // Logged before the lookup, so loads also shows keys that have no template.
            loads.push_back(key);
            auto it = templates.find(key);
            if (it == templates.end()) return nullptr;
            Json j = it->second;
            return RunAssets::fromBuilder(
                key, [j](engine::SceneObject* p) { return engine::Prefab::instantiate(j, p); });
        });
        GameObstacleHitChallengeVedIdov::openAfterBossPick = [this](std::function<void()> cb) {
            ++picksOpened;
            pickClose = std::move(cb);
        };
        // A test that counts or reads some other message has to listen for it as well, as
        // ArenaHero::SetUp and its walls test do.
        listen({MSG::GAME_OVER_CHALLENGE, MSG::GAME_PAUSE_CHALLENGE, MSG::GAME_RESUME_CHALLENGE,
                BASE_MSG::MSG_MAO_SHAN_GEN_BOSS_CHALLENGE, BASE_MSG::MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE,
                BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE,
                BASE_MSG::MSG_DEFEAT_MAO_SHAN_BOSS_CHALLENGE, MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE,
                MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE});
    }
    // The pick hook and the asset source capture this fixture and are static, so they are cleared
    // here before the fixture is destroyed.
    void TearDown() override {
        GameObstacleHitChallengeVedIdov::openAfterBossPick = nullptr;
        RunAssets::setSource(nullptr);
        engine::Scene::instance().reset();
        engine::Layers::reset();
        ChallengeFixture::TearDown();
    }

    // Places the stage as the host does (reset, weapon 1 a silent level) and starts the run.
    // As the host places it: the carrier's start resets the run at the first step.
    void placeStage(bool startRun = true) {
        M::bStart = false;
        stage = engine::Prefab::instantiate(stageJson(), nullptr);
        M::bRunNodeLoaded = true;
        M::addBulletLevel(1, true);
        spawner = stage->getComponent<ChallengeStageVedIdov>();
        hero = stage->findPath("playerParent/player")->getComponent<GamePlayerChallengeVedIdov>();
        step();
        if (startRun) start();
    }
    // Virtual so that a derived fixture can change the stage that placeStage builds. The member
    // hides the free function of the same name, so the namespace is needed: an unqualified call
    // would recurse.
    virtual Json stageJson() { return arena_fixture::stageJson(); }
    // bStart is set before the immediate dispatch, so the start handlers already see a running
    // game. bPause is cleared after it, so whatever they did to that flag does not last.
    void start() {
        M::bStart = true;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_START_CHALLENGE);
        M::bPause = false;
    }
    // Leaves out list entries whose object is gone or has no ball component, so the result can be
    // shorter than trapBallList.
    std::vector<GameObstacleHitChallengeVedIdov*> balls() const {
        std::vector<GameObstacleHitChallengeVedIdov*> out;
        for (auto& r : spawner->trapBallList)
            if (auto* o = r.get())
                if (auto* b = o->getComponent<GameObstacleHitChallengeVedIdov>()) out.push_back(b);
        return out;
    }
    GameObstacleHitChallengeVedIdov* boss() const { return spawner->boss.get(); }
    // Counts 60 steps to a second. Adding 0.5 before the cast rounds to the nearest step, so 0.2 s
    // gives 12 even if the product falls just below it.
    void runFor(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
    // A standalone ball (started) under a holder of its own.
    GameObstacleHitChallengeVedIdov* makeBall(int hp, bool boss = false, bool weapon = false) {
        // Under a holder of its own, away from the hero and the lanes.
        engine::SceneObject* holder = engine::Scene::instance().createObject("holder");
        holder->setPosition(glm::vec3(30, 0, -40));
        engine::SceneObject* o = engine::Prefab::instantiate(arena_fixture::ballJson("b", true), holder);
        auto* b = o->getComponent<GameObstacleHitChallengeVedIdov>();
        // ballJson was asked for a boss just to get an active object; the real flags and hp are
        // written here, before the step that starts the ball.
        b->bBoss = boss;
        b->bWeapon = weapon;
        b->setHp(hp);
        step();
        return b;
    }
    static engine::Collider& col(engine::SceneObject* o) { return *o->getComponent<engine::Collider>(); }
    // Unlike makeBall this does not step, so the caller gets the bullet as instantiated, with
    // power and id already set.
    engine::SceneObject* bulletOf(int power, int id = 0) {
        engine::SceneObject* o = engine::Prefab::instantiate(arena_fixture::talismanJson(), nullptr);
        o->setPosition(glm::vec3(-30, 0, -40));
        auto* b = o->getComponent<GameBulletChallenge>();
        b->power = power;
        b->bulletId = id;
        return o;
    }
};
