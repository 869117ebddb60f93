/*
 * Prepares and clears the state that the service tests share, and offers helpers to fill tables,
 * start managers, record events and read posted statistics. Rows go into db::_allDbs, which the
 * fixture creates in SetUp and drops in TearDown, so helpers work only between the two. The
 * manager pointers stay empty until a test or derived fixture creates them. A derived fixture
 * calls this SetUp before its own work and this TearDown after it.
 */
#pragma once
// A clean world for the save, item and SDK service tests: fake backend, fresh bus, timers, pool,
// save record, remote defaults and small hand-made tables.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/TimerList.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/mAutoIncreaseItem.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "support/FakeServices.h"
#include "support/World.h"

struct ServiceFixture : ::testing::Test, IEventListener {
    FakeSdkBackend* fake = nullptr;
    // Local wall clock in seconds since 1970 (local offset 0); tests move it.
    int64_t wallSeconds = 1772409600;  // 2026-03-02 00:00:00
    std::vector<std::pair<std::string, std::any>> events;

    // The fixture is itself the listener given to RegisterEvent and counts as valid for as long as
    // it lives.
    bool isListenerValid() override { return true; }

    void SetUp() override {
        resetWorld(true);
        // wallSeconds is read again at each query, so assigning to it moves the clock. The factor
        // turns seconds into milliseconds: 1772409600 becomes 1772409600000.
        engine::WallClock::setOverride([this] { return wallSeconds * 1000; }, 0);
        // A fixed seed makes random draws repeat from run to run.
        engine::Engine::instance().random().setSeed(5);
        fake = FakeServices::start();
        db::_allDbs = std::make_unique<db::AllDbType>();
    }
    void TearDown() override {
        // The managers go first, while tables and fake backend still exist. Resetting a pointer
        // the test never filled does nothing.
        items.reset();
        autoItems.reset();
        adv.reset();
        sdk.reset();
        db::_allDbs.reset();
        FakeServices::stop();
        resetWorld(true);
    }

    // Records every delivery of these events as (name, payload).
    void listen(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // An owned copy, since the handler keeps the name beyond this call.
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

    db::item_db& addItemRow(const std::string& id, int initCount = 0, int initCountByRixaIdx = 0) {
        db::item_db row;
        row.id = id;
        row.initCount = initCount;
        row.initCountByRixaIdx = initCountByRixaIdx;
        db::_allDbs->item_db.add(id, row);
        // The table hands out rows as const; the cast lets a test change further columns after
        // adding one.
        return const_cast<db::item_db&>(*db::_allDbs->item_db.get(id));
    }
    void addAutoRow(const std::string& id, int maxAmount, int increaseCount, int increaseDelta,
                    bool dayUpdate = false, int maxCheckRixaIdx = 0) {
        db::auto_increase_db row;
        row.itemId = id;
        row.maxAmount = maxAmount;
        row.increaseCount = increaseCount;
        row.increaseDelta = increaseDelta;
        row.dayUpdate = dayUpdate;
        row.maxCheckRixaIdx = maxCheckRixaIdx;
        db::_allDbs->auto_increase_db.add(id, row);
    }
    void addStatisRows(std::initializer_list<bool> addFlags) {
        int i = 0;
        for (bool f : addFlags) {
            db::item_add_sub_statis_db row;
            // Indexes follow the list order: {true, false} gives row 0 with true and row 1 with
            // false.
            row.index = i++;
            row.bAddItem = f;
            db::_allDbs->item_add_sub_statis_db.add(row);
        }
    }

    std::unique_ptr<mItem> items;
    std::unique_ptr<mAutoIncreaseItem> autoItems;
    std::unique_ptr<mgrAdv> adv;
    std::unique_ptr<mgrSdk> sdk;
    // Creates and starts the item managers in start-up order.
    void startItems() {
        // Both managers exist before either one is started.
        items = std::make_unique<mItem>();
        autoItems = std::make_unique<mAutoIncreaseItem>();
        items->start();
        autoItems->start();
    }
    void restartRecord() {
        // Flushing first brings values still held in memory to the files; init then has to load
        // them as after a restart.
        FileRecord::flush();
        FileRecord::reset();
        FileRecord::init(nullptr);
    }
    std::vector<nlohmann::ordered_json> tallies() const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& m : fake->sentNamed("/c/postTallyhub")) out.push_back(m["data"]);
        return out;
    }
};
