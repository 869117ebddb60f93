/*
 * Builds a fresh world before each test and takes it apart afterwards, so that tests do not depend
 * on each other's order. SetUp() loads the small tables first and the item store after them; a
 * test may load other tables, start managers, move the clock and run frames. Messages queued on
 * the bus are delivered at the start of a frame, so their effects need a step(), while immediate
 * ones do not. Messages listened for and errors logged are collected for the test to compare.
 */
#pragma once
// A clean world for the challenge state tests: fresh engine, bus (drained each frame), timers and
// tweens, an in-memory save record over the scripted backend, a pinned wall clock, seeded draws, the
// item store and small hand-made challenge tables.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/tween/Tweens.h"
#include "framework/core/IEventListener.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/core/TimerList.h"
#include "framework/core/Tools.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "support/FakeServices.h"
#include "support/World.h"

using Json = nlohmann::ordered_json;

namespace challenge_fixture {

// Cost and price follow simple rules the tests can reckon with: a row of pin 3 has the price 30 x
// 3 = 90, and only pin 4 is marked as the highest.
inline Json equipRow(int id, int pin, int type, int slot, Json extra = Json::object()) {
    Json r = {{"id", std::to_string(id)}, {"pinLevel", pin}, {"bMaxPinLevel", pin == 4}, {"type", type},
              {"equipType", slot}, {"pointEventId", 70000 + id}, {"maxLevel", 5}, {"upgradeCost", 50},
              {"upgradeCostAdd", 20}, {"price", 30 * pin}};
    // Written last, so a field given in extra replaces the default of the same name.
    for (auto& [k, v] : extra.items()) r[k] = v;
    return r;
}

// Stages "1".."5" then the bonus rows; loops names the loop stages.
inline Json tables(std::vector<int> loops = {3, 4}) {
    Json t;
    Json items = Json::object();
    for (const char* id : {"4", "5", "12", "40", "50"}) items[id] = {{"id", id}, {"type", 1}};
    t["item_db"] = items;
    Json stages = Json::object();
    for (int n = 1; n <= 5; ++n) {
        bool loop = std::find(loops.begin(), loops.end(), n) != loops.end();
        // Drop id 9 of stage 5 has no rows in challenge_drop_db below, which gives the tests a
        // stage whose small boss has nothing to draw from.
        stages[std::to_string(n)] = {{"id", std::to_string(n)}, {"bLoopStage", loop}, {"normalDropId", 1},
                                     {"smallBossDropId", n == 5 ? 9 : 2}};
    }
    // The bonus rows carry neither a loop flag nor drop ids.
    for (const char* b : {"1001", "1002"}) stages[b] = {{"id", b}, {"bEasterEgg", true}};
    t["challenge_stage_db"] = stages;
    Json roles = Json::object();
    int points[] = {0, 10, 20, 40};
    for (int n = 0; n < 4; ++n) roles[std::to_string(n)] = {{"id", std::to_string(n)}, {"point", points[n]}};
    t["challenge_role_level_up_db"] = roles;
    Json atk = Json::object();
    for (int n = 1; n <= 5; ++n) atk[std::to_string(n)] = {{"id", std::to_string(n)}, {"baseAtkRatio", 1.0 + n}};
    t["challenge_role_atk_level_db"] = atk;
    Json bullets = Json::object();
    for (int w = 1; w <= 6; ++w) bullets[std::to_string(w)] = {{"id", std::to_string(w)}, {"maxLevel", 3}};
    t["challenge_bullet_db"] = bullets;
    // Levels 0..3 of each weapon that do harm: a challenge without them is refused at load.
    Json levels = Json::object();
    for (int w = 1; w <= 6; ++w) {
        Json rows = Json::array();
        for (int l = 0; l <= 3; ++l) rows.push_back({{"id", std::to_string(w)}, {"level", l}, {"power", 1}});
        levels[std::to_string(w)] = rows;
    }
    t["challenge_bullet_level_db"] = levels;
    // HP +10, ATK +2, range, rate, HP 10%, ATK 50%, ATK +1 x3, revive; row 11 shows the cap of ten.
    Json bless = Json::object();
    // Each row reads id, addType, addCount, bRate, and the id serves as needAdCount too. Braces
    // around such mixed values make a json array, which is why the fields are taken by index
    // below.
    Json rows[] = {{1, 1, 10, false}, {2, 2, 2, false}, {3, 3, 5, true}, {4, 4, 5, true},  {5, 1, 10, true},
                   {6, 2, 50, true},  {7, 2, 1, false}, {8, 2, 1, false}, {9, 2, 1, false}, {10, 5, 1, false},
                   {11, 2, 100, false}};
    for (auto& r : rows) {
        std::string id = std::to_string(r[0].get<int>());
        bless[id] = {{"id", id}, {"needAdCount", r[0]}, {"addName", "b" + id}, {"addType", r[1]},
                     {"addCount", r[2]}, {"bRate", r[3]}};
    }
    t["challenge_bless_db"] = bless;
    Json equips = Json::object();
    // Each family has four ids in a row, one per pin level: weapons 1001 to 1004, hats 1005 to
    // 1008, clothes 1009 to 1012. Pin 2 of the hat is therefore 1006.
    for (int q = 1; q <= 4; ++q) {
        // A weapon family (3 + 2 a level, 10% attack), a hat family (20% attack), a cloth family.
        equips[std::to_string(1000 + q)] =
            equipRow(1000 + q, q, 1, 2, {{"baseAttrNum", 3}, {"upgradeAddAttrNum", 2}, {"addAtkRatio", 0.1}});
        equips[std::to_string(1004 + q)] = equipRow(1004 + q, q, 6, 1, {{"addAtkRatio", 0.2}});
        equips[std::to_string(1008 + q)] = equipRow(
            1008 + q, q, 5, 3,
            {{"baseAttrNum2", 10}, {"upgradeAddAttrNum", 5}, {"addHpRatio", 0.5}, {"addDropRatio", 1.5}});
    }
    t["challenge_equip_db"] = equips;
    // Drop 1 weighs 50 for equipId 0, which has no row in the equip table, against 10 for 1001,
    // while 1005 is listed with weight 0. Drop 2 has a single entry, so its outcome does not hang
    // on the seed.
    t["challenge_drop_db"] = {
        {"1",
         {{{"id", "1"}, {"equipId", 0}, {"weight", 50}},
          {{"id", "1"}, {"equipId", 1001}, {"weight", 10}},
          {{"id", "1"}, {"equipId", 1005}, {"weight", 0}}}},
        {"2", {{{"id", "2"}, {"equipId", 1009}, {"weight", 5}}}}};
    Json rewards = Json::object();
    auto reward = [&](int id, bool star, bool repeat, int weight, int level, int bullet, int type, int count) {
        rewards[std::to_string(id)] = {{"id", std::to_string(id)}, {"pointEventId", 45000 + id},
                                       {"bStar", star},           {"bRepeat", repeat},
                                       {"weight", weight},        {"level", level},
                                       {"bulletId", bullet},      {"rewardType", type},
                                       {"rewardCount", count}};
    };
    reward(1, false, true, 10, 0, 0, 1, 100);   // HP
    reward(2, false, true, 10, 0, 0, 2, 1);     // attack level
    reward(3, false, true, 10, 0, 0, 5, 30);    // recover
    reward(4, false, false, 10, 0, 0, 6, 2);    // once: bullets
    reward(5, true, false, 10, 3, 2, 4, 1);     // star: mirror to level 3
    reward(6, false, false, 0, 0, 0, 7, 1);     // never drawn
    t["challenge_reward_db"] = rewards;
    return t;
}

}  // namespace challenge_fixture

// Is a listener itself, so one owner stands behind the recorded handlers and TearDown() can take
// them off the bus with a single call.
struct ChallengeFixture : ::testing::Test, IEventListener {
    // Local wall clock in seconds since 1970 (offset 0); tests move it.
    int64_t wallSeconds = 1772445600;  // 2026-03-02 10:00:00
    std::vector<std::pair<std::string, std::any>> events;
    std::vector<std::string> errors;
    std::unique_ptr<mItem> items;
    std::vector<std::unique_ptr<engine::Component>> managers;

    bool isListenerValid() override { return true; }

    void SetUp() override {
        resetWorld();
        engine::Engine::instance().random().setSeed(11);
        // One drain per frame, before the updates, so a component sees in its update what was
        // queued in the frame before.
        engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] { KVEventDispatcher::Update(); });
        engine::WallClock::setOverride([this] { return wallSeconds * 1000; }, 0);
        FakeServices::start();
        loadTables(challenge_fixture::tables());
        // Created after the tables, since the item store works on the item_db rows loaded above.
        items = std::make_unique<mItem>();
        items->start();
        // Set last, so errors logged during the set-up itself are not collected; other levels are
        // dropped.
        engine::Log::setSink([this](engine::LogLevel l, const std::string& m) {
            if (l == engine::LogLevel::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it goes first; whatever is logged during
        // the rest of the teardown no longer reaches errors.
        engine::Log::setSink({});
        // The managers go before the item store, which they may still use while being destroyed.
        managers.clear();
        items.reset();
        // Cleared by hand so that the static pointer does not lead to the store just destroyed.
        mItem::Inst = nullptr;
        KVEventDispatcher::RemoveEvent(this);
        FakeServices::stop();
        resetWorld(true);
    }

    static void loadTables(const Json& t) {
        // The old tables are dropped first, so a test that loads its own set sees no rows of the
        // former one. A failed ASSERT leaves only this function, not the test that called it.
        CfgLoader::reset();
        ASSERT_TRUE(CfgLoader::loadFromText(t.dump()));
    }

    void listen(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // The handler keeps its own copy of the name, as it runs long after this loop has
            // ended.
            std::string name = n;
            KVEventDispatcher::RegisterEvent(name, this, [this, name](const std::any& d) {
                events.push_back({name, d});
            });
        }
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name;
        return n;
    }

    void step(int frames = 1) {
        // A frame is 1/60 s, so step(60) runs one second of game time.
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(1.0 / 60);
    }
    int amount(const char* id) { return items->getItemAmount(id); }
    void setAmount(const char* id, int n) { items->setItem(id, n); }
    static std::string saved(const char* key) { return FileRecord::getData(key).value_or("<none>"); }
    // Writes the record, then reads it back as a restart does.
    static void restartRecord() {
        // Written out before the memory is dropped, or changes not yet saved would be lost. The
        // item store and the managers are not rebuilt here and keep what they hold.
        FileRecord::flush();
        FileRecord::reset();
        FileRecord::init(nullptr);
    }
    template <class M>
    M* start() {
        // The fixture owns the manager until TearDown(); the pointer returned is only borrowed and
        // stays good when more are added, since the vector moves the owners and not the objects.
        // Nothing beyond the constructor is called here.
        managers.push_back(std::make_unique<M>());
        return static_cast<M*>(managers.back().get());
    }
};
