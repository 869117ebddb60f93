/*
 * Builds a small stage from JSON, runs it frame by frame and keeps a record of what the run sends
 * out. A test calls loadStage() and then beginRun(), and drives the clock with step() or runFor().
 * What the run asks for by key is looked up in templates, while bus collects events and sounds
 * collects the ids of played sounds. Run state in mgrGame is static and set directly by the tests,
 * so resetWorld() is called both before and after each one.
 */
#pragma once
// A fresh engine, scene, bus, timers, tweens and run state for each normal-mode test, the real
// configuration tables, and small fixture templates served by key.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/core/TimerList.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/rixa_db.h"
#include "modes/shared/GameEndData.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/NormalComponents.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "support/AssetFiles.h"
#include "support/World.h"

using Json = nlohmann::ordered_json;

// Records the events of the run it listens to.
struct BusLog : IEventListener {
    // Id and payload of each event, in the order of arrival.
    std::vector<std::pair<std::string, std::any>> events;
    bool isListenerValid() override { return true; }
    void listen(const std::string& id) {
        // The callback holds a pointer to this log and its own copy of the id. The log must
        // therefore stay where it is once it listens: a copy or a moved object would not receive
        // anything.
        KVEventDispatcher::RegisterEvent(id, this,
                                         [this, id](const std::any& d) { events.emplace_back(id, d); });
    }
    int count(const std::string& id) const {
        int n = 0;
        for (auto& e : events) n += e.first == id;
        return n;
    }
    // Returns only payloads of exactly type T. The pointer form of any_cast gives null for another
    // type instead of throwing, so an empty result can mean a wrong T as well as no event.
    template <class T>
    std::vector<T> values(const std::string& id) const {
        std::vector<T> out;
        for (auto& e : events)
            if (e.first == id)
                if (auto* v = std::any_cast<T>(&e.second)) out.push_back(*v);
        return out;
    }
    // Takes the callbacks off the dispatcher, since they would otherwise point to a log that no
    // longer exists.
    ~BusLog() override { KVEventDispatcher::RemoveEvent(this); }
};

class NormalFixture : public ::testing::Test {
  protected:
    // Looked up at the moment a key is requested, so a test may add or change entries after
    // SetUp(), as long as it does so before the run asks for them.
    std::map<std::string, Json> templates;
    std::vector<std::string> sounds;
    BusLog bus;
    // Both pointers are null until loadStage() has run, and the test does not own what they point
    // to.
    engine::SceneObject* stage = nullptr;
    GamePlayer* hero = nullptr;

    void SetUp() override {
        resetWorld();
        // A fixed seed makes random choices come out the same in every run of a test.
        engine::Engine::instance().random().setSeed(7);
        db::rixa_db::b_first_stage_guide_hit = 0;
        loadTables();
        // Component types have to be registered before the first prefab is built, because the JSON
        // refers to them by name.
        engine::registerEngineComponents();
        registerNormalComponents();
        // Delivers queued events at the start of each frame. This is why a test has to step after
        // an action before it counts events that go through the queue.
        engine::Engine::instance().addHook(engine::FramePhase::PreUpdate,
                                           [] { KVEventDispatcher::Update(); });
        RunAssets::setSource([this](const std::string& key) -> RunAssets::TemplatePtr {
            auto it = templates.find(key);
            if (it == templates.end()) return nullptr;
            // The template keeps its own copy of the JSON, so a later change to the map does not
            // alter a template that was already handed out.
            Json j = it->second;
            return RunAssets::fromBuilder(
                key, [j](engine::SceneObject* parent) { return engine::Prefab::instantiate(j, parent); });
        });
        bus.events.clear();
        sounds.clear();
        RunFeedback::Handlers h;
        h.playSound = [this](const std::string& id) { sounds.push_back(id); };
        RunFeedback::setHandlers(h);
        templates["Assets/Game/res/prefab/map/bullet.prefab"] = bulletJson();
        // Only the ids in this list are recorded. Checking that another event was not sent would
        // pass whatever happens, so its id has to be added here first.
        for (const char* e :
             {"GAME_OVER", "GAME_STAGE_COIN_CHANGE", "GAME_BULLET_POWER_CHANGE", "MSG_STAGE_COIN_PRO_REDUCE",
              "MSG_CAN_ENTER_DI_FU_STAGE", "MSG_LOOP_STAGE_TIP", "MSG_ROLE_BULLET_CHANGED",
              "MSG_ROLE_BASE_BULLET_CHANGED", "MSG_HELP_NPC_SUCCESSED"})
            bus.listen(e);
    }

    void TearDown() override { resetWorld(); }

    // A committed template by asset key ("Assets/..." under assets/), or null.
    static Json readKey(const std::string& key) { return readAssetJson(key); }
    // Serves the committed templates instead of the ones built in the test.
    static void serveCommittedTemplates() {
        // Replaces the source that SetUp() installed, so entries in the templates map no longer
        // have any effect. It has to be called before the run asks for its first template.
        RunAssets::setSource([](const std::string& key) -> RunAssets::TemplatePtr {
            Json j = readKey(key);
            if (j.is_null()) return nullptr;
            return RunAssets::fromBuilder(
                key, [j](engine::SceneObject* parent) { return engine::Prefab::instantiate(j, parent); });
        });
    }

    static void loadTables() {
        // The tables are read once per process and shared by all tests. If loading fails, the flag
        // stays false and the next test tries again; the ASSERT leaves only this function, so the
        // rest of SetUp() still runs.
        static bool loaded = false;
        if (loaded) return;
        std::ifstream in(std::string(GR_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json");
        std::stringstream ss;
        ss << in.rdbuf();
        ASSERT_TRUE(CfgLoader::loadFromText(ss.str()));
        loaded = true;
    }

    void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
    }
    // Turns seconds into whole frames of 1/60 s, rounded to the nearest: 0.8 s gives 48 frames.
    // Adding a half keeps a product just under a whole number from losing a frame in the cast.
    void runFor(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
    double now() const { return engine::Engine::instance().clock().time(); }

    static Json bulletJson(float speed = 20) {
        // The collider comes first and GameBullet second, and a firing test changes the latter by
        // its index. The "spr" reference is a path inside the bullet itself.
        return Json{{"name", "bullet"},
                    {"layer", "Bullet"},
                    {"components",
                     {{{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}},
                      {{"type", "GameBullet"}, {"speed", speed}, {"bulletSpr", {{"ref", "spr"}}}}}},
                    {"children", {{{"name", "spr"}}}}};
    }

    // A stage: carrier at the origin with the hero, a camera, and a straight route through the given z.
    static Json stageJson(const std::vector<Json>& route, float speed = 10, const Json& props = Json::array(),
                          const char* carrier = "GamePlayerParent") {
        // Two lists grow side by side: the nodes of the route and the references to them. Point i
        // becomes the node "p" + i below route/seg, and its reference has to spell that same path;
        // a point without a rotation gets zeros.
        Json points = Json::array(), refs = Json::array();
        for (size_t i = 0; i < route.size(); ++i) {
            points.push_back({{"name", "p" + std::to_string(i)},
                              {"position", route[i]["position"]},
                              {"rotation", route[i].value("rotation", Json::array({0, 0, 0}))}});
            refs.push_back({{"ref", "route/seg/p" + std::to_string(i)}});
        }
        // The box is 1.2 high and its centre is at 0.6, so the hero's base is level with the road
        // at y = 0. Unlike in the bullet, the references here start at the stage's root. The
        // feijian child starts inactive.
        Json player = {{"name", "player"},
                       {"layer", "Player"},
                       {"position", {0, 0.6, 0}},
                       {"components",
                        {{{"type", "BoxCollider"}, {"size", {0.8, 1.2, 0.8}}, {"isTrigger", true}},
                         {{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}},
                         {{"type", "GamePlayer"},
                          {"mainCamera", {{"ref", "playerParent/nodeCamera/mainCamera"}}},
                          {"feijian", {{"ref", "playerParent/player/feijian"}}},
                          {"bulletNum", 1}}}},
                       {"children",
                        {{{"name", "feijian"},
                          {"active", false},
                          {"layer", "Player"},
                          {"components",
                           {{{"type", "BoxCollider"}, {"size", {1, 0.5, 2}}, {"isTrigger", true}},
                            {{"type", "GameFeijian"}}}}}}}};
        Json camera = {
            {"name", "nodeCamera"},
            {"children", Json::array({Json{{"name", "mainCamera"},
                                           {"position", {0, 9, 9}},
                                           {"rotation", {35, 180, 0}},
                                           {"components", Json::array({Json{{"type", "Camera"}}})}}})}};
        // The references name nodes of the tree put together below, so a node renamed there has to
        // be renamed here too. The carrier type can be swapped, but it receives these same fields.
        Json carrierComp = {{"type", carrier},
                            {"playerRef", {{"ref", "playerParent/player"}}},
                            {"posNodeRoot", {{"ref", "route"}}},
                            {"posNodeRootDiFu", {{"ref", "routeDiFu"}}},
                            {"obstacleTop", {{"ref", "obstacleTop"}}},
                            {"nodeCamera", {{"ref", "playerParent/nodeCamera"}}},
                            {"speedForward", speed}};
        // Json::array() around a single element keeps it a list; with bare braces some compilers
        // would make a plain copy of the element instead.
        Json seg = {{"name", "seg"},
                    {"components",
                     Json::array({Json{{"type", "GamePoints"}, {"pointNodes", refs}, {"bCurved", false}}})},
                    {"children", points}};
        // The routeDiFu node exists so that the carrier's reference resolves, but it has no points
        // below it. The caller's props become children of obstacleTop.
        Json stage = {{"name", "stage"},
                      {"children", Json::array({Json{{"name", "route"}, {"children", Json::array({seg})}},
                                                Json{{"name", "routeDiFu"}},
                                                Json{{"name", "obstacleTop"}, {"children", props}},
                                                Json{{"name", "playerParent"},
                                                     {"components", Json::array({carrierComp})},
                                                     {"children", Json::array({player, camera})}}})}};
        return stage;
    }
    // A route point on the ground, turned about the vertical axis by yaw degrees.
    static Json node(float x, float z, float yaw = 0) {
        return Json{{"position", {x, 0, z}}, {"rotation", {0, yaw, 0}}};
    }

    engine::SceneObject* load(const Json& j) {
        // Turns each problem met while building, such as a reference that leads nowhere, into a
        // test failure with its text. Prefabs that are built directly through
        // Prefab::instantiate() without this list do not get that check.
        std::vector<std::string> problems;
        engine::SceneObject* o = engine::Prefab::instantiate(j, nullptr, &problems);
        for (auto& p : problems) ADD_FAILURE() << p;
        return o;
    }

    // The straight road most run tests drive on: z = 0, -400 and -460.
    static std::vector<Json> straightRoad() { return {node(0, 0), node(0, -400), node(0, -460)}; }
    // Loads a stage (see stageJson) and finds its hero.
    void loadStage(const std::vector<Json>& route, float speed, const Json& props = Json::array(),
                   const char* carrier = "GamePlayerParent") {
        stage = load(stageJson(route, speed, props, carrier));
        // The path matches the names in stageJson(), and the result is used without a check, so
        // renaming either node there would crash here.
        hero = stage->findPath("playerParent/player")->getComponent<GamePlayer>();
    }
    // The stage's first frames (it starts, templates arrive), then the run goes.
    void beginRun() {
        step(2);
        mgrGame::bStart = true;
    }

    // The results of the run in order of arrival, empty while it is still going.
    std::vector<GameEndData> gameOvers() const { return bus.values<GameEndData>("GAME_OVER"); }
};
