/*
 * Gives bonus tests a complete stage made in code and records what the stage reports back. SetUp
 * loads the tables and routes every template request to a map that a test can extend, and
 * stageJson describes a stage that build turns into objects, filling the rail and hero pointers.
 * After that run raises the start flag and stepDt moves the engine on, while sounds, result
 * dialogs, log lines and bus messages collect in lists for the test to compare. The handlers point
 * into the fixture, so TearDown detaches them.
 */
#pragma once
// A bonus stage on small hand-made tables and templates: the challenge state fixture (engine, bus,
// timers, save record, items), the template registry with the bonus components, templates served from
// code, sounds and logged errors recorded, and a stage of rail, hero, route and the props a test adds.
#include <map>
#include <string>
#include <vector>

#include "challenge/ChallengeFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "modes/easteregg/BonusResult.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/easteregg/EasterEggComponents.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/easteregg/GamePlayerParentChallengeEasterEgg.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/HeroWalls.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/SharedComponents.h"

namespace bonus_fixture {

// Levels 0..3 at 0, 10, 25, 45 points with bullets 1, 1, 2, 2 and powers 2..5; bullets 1..3; stages 1
// and 2 (weapon, basketball) and 1001, 1002 in table order.
inline Json tables() {
    // Starts from the challenge tables and puts the bonus ones beside them, so code shared with
    // the challenge still finds its rows.
    Json t = challenge_fixture::tables();
    Json roles = Json::object();
    int points[] = {0, 10, 25, 45};
    // Row 2, for example, gets bullet 2, 25 points, power 4, hero2.prefab and tamo2.prefab. SetUp
    // serves templates under these same names, so a change of naming has to be made in both
    // places.
    for (int n = 0; n < 4; ++n)
        roles[std::to_string(n)] = {{"id", std::to_string(n)},
                                    {"bulletId", n < 2 ? "1" : "2"},
                                    {"point", points[n]},
                                    {"addPower", n + 2},
                                    {"prefab", "hero" + std::to_string(n) + ".prefab"},
                                    {"tamoPrefab", "tamo" + std::to_string(n) + ".prefab"},
                                    {"weaponMoveAniName", "move"},
                                    {"upgradeEffPrefab", "up.prefab"},
                                    {"tamoUpgradeEffPrefab", "tamoUp.prefab"}};
    t["challenge_easter_egg_role_level_up_db"] = roles;
    Json bullets = Json::object();
    for (int n = 1; n <= 3; ++n) {
        std::string id = std::to_string(n);
        bullets[id] = {{"id", id},
                       {"prefab", "bullet" + id + ".prefab"},
                       {"hitEffPrefab", "hit" + id + ".prefab"},
                       {"tamoPrefab", "ball" + id + ".prefab"},
                       {"tamoHitEffPrefab", "ballHit.prefab"}};
    }
    t["challenge_easter_egg_bullet_db"] = bullets;
    t["challenge_easter_egg_follower_db"] = {{"1", {{"id", "1"}, {"prefabFollow", "follower.prefab"}}}};
    // The row key and the stageId are separate: row 3 is stage 1001. The weights add up to 100,
    // and rows 3 and 4 carry no prefab or gun.
    t["challenge_easter_egg_stage_db"] = {
        {"1", {{"id", "1"}, {"stageId", "1"}, {"weight", 40}, {"hitInitAddScore", 30}, {"gunDbId", "1"},
               {"prefab", "stage1.prefab"}}},
        {"2", {{"id", "2"}, {"stageId", "2"}, {"weight", 40}, {"hitInitAddScore", 30}, {"gunDbId", "1"},
               {"prefab", "stage2.prefab"}}},
        {"3", {{"id", "3"}, {"stageId", "1001"}, {"weight", 10}}},
        {"4", {{"id", "4"}, {"stageId", "1002"}, {"weight", 10}}}};
    t["bullet_rate_base_db"] = {{"1", {{"id", "1"}, {"baseRate", 0.5}}}, {"2", {{"id", "2"}, {"baseRate", 0.25}}}};
    t["bullet_rate_db"] = {{"1", {{"id", "1"}, {"rate", 1.0}}}, {"2", {{"id", "2"}, {"rate", 0.5}}}};
    t["bullet_range_db"] = {{"1", {{"id", "1"}, {"range", 18}}}, {"2", {{"id", "2"}, {"range", 24}}}};
    t["bullet_power_db"] = {{"1", {{"id", "1"}, {"basePower", 10}}}};
    // The row that gunDbId 1 of stages 1 and 2 names.
    t["gun_db"] = {{"1", {{"id", "1"}, {"bulletMaterials", {15, 40, 70}}}}};
    t["hit_item_db"] = {{"1", {{"id", "1"}, {"prefab", "cap.prefab"}}}};
    return t;
}

// Json::array is spelled out here and below because a bare brace list holding one component need
// not stay a list. The layer is given by name and is one of those SetUp registers.
inline Json bullet(const std::string& name) {
    return {{"name", name}, {"layer", "Bullet"}, {"components", Json::array({Json{{"type", "GameBullet"}, {"speed", 30}}})}};
}

}  // namespace bonus_fixture

class BonusFixture : public ChallengeFixture {
  protected:
    // Looked up by key whenever the source is asked, so a test can add or replace an entry after
    // SetUp, before the stage asks for it.
    std::map<std::string, Json> templates;
    std::vector<std::string> sounds;
    std::vector<std::string> warnings;
    std::vector<bool> dialogs;  // the result dialogs opened: true a win
    // The close callback of each dialog, at the same index as its entry in dialogs. The fixture
    // calls none of them: a test runs closes[i]() to play the part of the user closing the dialog.
    std::vector<std::function<void()>> closes;
    // Set by build and null before it; the fixture does not own these objects.
    engine::SceneObject* stage = nullptr;
    GamePlayerParentChallengeEasterEgg* rail = nullptr;
    GamePlayerChallengeEasterEgg* hero = nullptr;

    void SetUp() override {
        ChallengeFixture::SetUp();
        engine::Scene::instance().reset();
        engine::registerEngineComponents();
        registerSharedComponents();
        registerEasterEggComponents();
        // TearDown resets the layers, so they are added anew for each test, before a template or
        // zone names one.
        for (const char* l : {"Player", "Bullet", "Prop", "PropNode", "SeparateWall", "StopForwardWall"})
            engine::Layers::getOrAdd(l);
        loadTables(bonus_fixture::tables());
        RunAssets::setSource([this](const std::string& key) -> RunAssets::TemplatePtr {
            auto it = templates.find(key);
            // An unknown key gives a null template, which lets a test play a missing asset by
            // erasing its entry.
            if (it == templates.end()) return nullptr;
            // The builder keeps its own copy of the JSON, so a later edit of the map does not
            // alter a template already handed out.
            Json j = it->second;
            return RunAssets::fromBuilder(key, [j](engine::SceneObject* p) { return engine::Prefab::instantiate(j, p); });
        });
        for (int n = 1; n <= 3; ++n) {
            std::string id = std::to_string(n);
            templates["bullet" + id + ".prefab"] = bonus_fixture::bullet("bullet" + id);
            templates["ball" + id + ".prefab"] = bonus_fixture::bullet("ball" + id);
        }
        // Effects are bare named objects without components: enough to be created and found by
        // name.
        for (const char* fx : {"up.prefab", "tamoUp.prefab", "hit1.prefab", "hit2.prefab", "ballHit.prefab",
                               "Assets/Artist/effect/prefab/fx_shengji_01.prefab"})
            templates[fx] = {{"name", fx}};
        for (int n = 0; n < 4; ++n) {
            templates["hero" + std::to_string(n) + ".prefab"] = {{"name", "hero" + std::to_string(n)}};
            templates["tamo" + std::to_string(n) + ".prefab"] = {{"name", "tamo" + std::to_string(n)}};
        }
        templates["follower.prefab"] = {{"name", "follower"},
                                        {"components", Json::array({Json{{"type", "GameFollowerChallengeEasterEgg"}}})}};
        RunFeedback::setHandlers({[this](const std::string& s) { sounds.push_back(s); }, {}, {}});
        BonusResult::setOpener([this](bool win, int, std::function<void()> close) {
            dialogs.push_back(win);
            closes.push_back(std::move(close));
        });
        // Errors and warnings go to separate lists and other levels are dropped.
        engine::Log::setSink([this](engine::LogLevel l, const std::string& m) {
            if (l == engine::LogLevel::Error) errors.push_back(m);
            if (l == engine::LogLevel::Warn) warnings.push_back(m);
        });
        // These messages land in events, from which ends() picks the results.
        listen({BASE_MSG::MSG_EASTER_EGG_GAME_OVER, BASE_MSG::MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE,
                BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE, HeroWalls::FORWARD_MOVE_STAGE_CHANGED});
    }
    // The stage is reset first, then the handlers that capture this fixture are dropped, and the
    // base, set up first, goes last.
    void TearDown() override {
        BonusStageScene::resetForTests();
        BonusResult::setOpener(nullptr);
        RunFeedback::setHandlers({});
        RunAssets::setSource(nullptr);
        engine::Scene::instance().reset();
        engine::Layers::reset();
        ChallengeFixture::TearDown();
    }

    // The route's points at these z; the props (template JSON) under "props".
    static Json routeJson(std::vector<float> zs, bool curved = false) {
        // Heights {0, 10} give p0 at z 0 and p1 at z 10, with the refs route/seg/p0 and
        // route/seg/p1. The refs leave out the root's name and depend on the names route and seg
        // used below.
        Json kids = Json::array(), refs = Json::array();
        for (size_t i = 0; i < zs.size(); ++i) {
            std::string n = "p" + std::to_string(i);
            kids.push_back({{"name", n}, {"position", {0, 0, zs[i]}}});
            refs.push_back({{"ref", "route/seg/" + n}});
        }
        Json seg = {{"name", "seg"},
                    {"components", Json::array({Json{{"type", "GamePoints"}, {"pointNodes", refs}, {"bCurved", curved}}})},
                    {"children", kids}};
        return {{"name", "route"}, {"children", Json::array({seg})}};
    }
    static Json stageJson(std::vector<float> zs, Json props = Json::array(), float speed = 10, bool curved = false,
                          Json heroFields = Json::object()) {
        Json heroComp = {{"type", "GamePlayerChallengeEasterEgg"}};
        // Merged by key over the hero component, so a test can set any of its fields from JSON.
        for (auto& [k, v] : heroFields.items()) heroComp[k] = v;
        Json player = {{"name", "player"}, {"layer", "Player"},
                       {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {0.8, 1.2, 0.8}}}, heroComp})},
                       {"children", Json::array({Json{{"name", "gun0"}}, Json{{"name", "gun1"}}})}};
        // Both refs are paths below the stage root, so they must follow any renaming of the
        // player, the rail or the route.
        Json rail = {{"name", "playerParent"},
                     {"components", Json::array({Json{{"type", "GamePlayerParentChallengeEasterEgg"},
                                                      {"playerRef", {{"ref", "playerParent/player"}}},
                                                      {"posNodeRoot", {{"ref", "route"}}},
                                                      {"speedForward", speed}}})},
                     {"children", Json::array({player})}};
        return {{"name", "stage"}, {"children", Json::array({routeJson(zs, curved), Json{{"name", "props"}, {"children", props}}, rail})}};
    }
    // Builds a stage at once (no host): stage id 1 or 2 in the manager.
    void build(const Json& j, const char* stageId = "1") {
        // Set before the objects exist, so code that reads the id while they are built sees this
        // stage.
        mgrChallengeEasterEggGame::curStageId = stageId;
        stage = engine::Prefab::instantiate(j, nullptr);
        // A failed assertion leaves only build, not the calling test.
        ASSERT_NE(stage, nullptr);
        // The JSON must hold descendants named playerParent and player, as stageJson makes them;
        // the last assertion checks only their components.
        rail = stage->findDescendant("playerParent")->getComponent<GamePlayerParentChallengeEasterEgg>();
        hero = stage->findDescendant("player")->getComponent<GamePlayerChallengeEasterEgg>();
        ASSERT_TRUE(rail && hero);
    }
    // Separate from build, so a test can arrange or inspect the stage before the run starts.
    void run() {
        mgrChallengeEasterEggGame::bStart = true;
        mgrChallengeEasterEggGame::bPause = false;
    }
    void stepDt(int frames, double dt) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
    }
    // The layer name also serves as the object's name and must be a registered layer. A test hands
    // the zone's collider to a touch handler itself.
    engine::SceneObject* zone(const char* layer, const char* tag = nullptr) {
        engine::SceneObject* w = engine::Scene::instance().createObject(layer);
        w->setPosition(glm::vec3(0, -100, 0));  // touched by hand only
        w->setLayer(engine::Layers::nameToLayer(layer));
        if (tag) w->setTag(tag);
        w->addComponent<engine::BoxCollider>();
        return w;
    }
    // Asks for the base type, so it serves any collider shape; the object must have one.
    static engine::Collider& col(engine::SceneObject* o) { return *o->getComponent<engine::Collider>(); }
    int soundCount(const std::string& id) const {
        int n = 0;
        for (const auto& s : sounds) n += s == id;
        return n;
    }
    // The results in order of arrival. The cast throws if a game over message carries anything but
    // a GameEndData.
    std::vector<GameEndData> ends() const {
        std::vector<GameEndData> out;
        for (const auto& e : events)
            if (e.first == BASE_MSG::MSG_EASTER_EGG_GAME_OVER) out.push_back(std::any_cast<GameEndData>(e.second));
        return out;
    }
};
