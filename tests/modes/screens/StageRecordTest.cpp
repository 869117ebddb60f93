/*
 * Checks the static stage state of mgrGame against a fresh FileRecord and the real stage table:
 * which row a stage number leads to, what loadRecord makes of missing or damaged values, and what
 * survives a reload. Most tests write text under a record key, call loadRecord and read the static
 * fields back. Record, remote values and mgrGame fields outlive a single test, so the fixture
 * resets the first two on both sides, and loops call resetForTests between cases.
 */
#include <gtest/gtest.h>

#include <climits>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "modes/NormalFixture.h"
#include "modes/normal/mgrGame.h"

namespace {

class StageRecord : public NormalFixture {
  protected:
    void SetUp() override {
        NormalFixture::SetUp();
        FileRecord::reset();
        FileRecord::init(nullptr);
        FileRecord::deletAllData(true);
        // The offer test overwrites lists in these static remote values, so the defaults are
        // restored here and again in TearDown.
        db::rixa_db::resetDefaults();
    }
    void TearDown() override {
        FileRecord::reset();
        db::rixa_db::resetDefaults();
        NormalFixture::TearDown();
    }
    // Ids are text in the table. They are sorted as numbers because text order would put "10"
    // before "2", and the cycle follows numeric order.
    static std::vector<int> loopIds() {
        std::vector<int> out;
        for (const auto& [id, row] : *db::get_stage_db_map())
            if (row.bLoopStage) out.push_back(std::stoi(row.id));
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(StageRecord, NumbersPastTheTableCycleThroughTheLoopRowsInIdOrder) {
    // The row count doubles as the last stage id, which holds while the ids run from 1 to c
    // without gaps.
    int c = static_cast<int>(db::get_stage_db_map()->size());
    std::vector<int> loops = loopIds();
    ASSERT_GE(loops.size(), 2u) << "the shipped table has loop rows";
    int m = static_cast<int>(loops.size());
    EXPECT_EQ(mgrGame::stageIdForNumber(c - 1), std::to_string(c - 1));
    EXPECT_EQ(mgrGame::stageIdForNumber(c), std::to_string(c));
    // With loop rows {a, b}, m is 2 and k = 1 to 5 gives a, b, a, b, a: two full rounds and the
    // start of a third, so both wraps are covered.
    for (int k = 1; k <= 2 * m + 1; ++k)
        EXPECT_EQ(mgrGame::stageIdForNumber(c + k), std::to_string(loops[(k - 1) % m])) << k;

    // Winning the last row moves to the first loop row; the win panel still reads the row just won.
    mgrGame::curShowStageId = c;
    mgrGame::curStageId = std::to_string(c);
    mgrGame::passStage();
    EXPECT_EQ(mgrGame::curShowStageId, c + 1);
    EXPECT_EQ(mgrGame::curStageId, std::to_string(loops[0]));
    EXPECT_EQ(mgrGame::playedStageRow(), db::get_stage_db(std::to_string(c)));
    // passStage has already written both values to the record as text, the row id and the running
    // number under separate keys.
    EXPECT_EQ(*FileRecord::getData("mgrGame"), std::to_string(loops[0]));
    EXPECT_EQ(*FileRecord::getData("mgrGameCurShowStageId"), std::to_string(c + 1));
}

TEST_F(StageRecord, LoadsDefaultsAndFallsBackOnABadNumber) {
    std::vector<std::string> errors;
    engine::Log::setSink([&](engine::LogLevel l, const std::string& m) {
        if (l == engine::LogLevel::Error) errors.push_back(m);
    });
    mgrGame::loadRecord();
    EXPECT_EQ(mgrGame::curStageId, "1");
    EXPECT_EQ(mgrGame::curShowStageId, 1);
    EXPECT_EQ(mgrGame::bulletId, 1);
    EXPECT_TRUE(mgrGame::bVibrate);
    EXPECT_FALSE(mgrGame::bGuideFirstStage || mgrGame::bAlertedAddDesk || mgrGame::bEnergyInfinite);
    EXPECT_TRUE(errors.empty());

    // "7" is readable by itself, but the unreadable number beside it sends both stage values back
    // to 1. The bullet id is still read, so one bad entry does not cost the rest of the record.
    FileRecord::setData("mgrGame", "7");
    FileRecord::setData("mgrGameCurShowStageId", "seven");
    FileRecord::setData("mgrGameBulletId", "2");
    mgrGame::loadRecord();
    EXPECT_EQ(mgrGame::curStageId, "1");
    EXPECT_EQ(mgrGame::curShowStageId, 1);
    EXPECT_EQ(mgrGame::bulletId, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("mgrGame.loadRecord error", 0), 0u);
    engine::Log::setSink({});
}

// A saved stage the tables lack (a content update removed it) loads as the nearest row and plays;
// numbers below 1 load as 1 and the number saturates at the 32-bit limit.
TEST_F(StageRecord, ARecordNamingAMissingStageIsRepaired) {
    int c = static_cast<int>(db::get_stage_db_map()->size());
    struct Case {
        const char* stage;
        const char* show;
        std::string wantStage;
        int wantShow;
    };
    // Row and number are repaired separately: "99999" becomes the last row while its number stays
    // 40. Text that is no number takes the table's first key, and a negative value too long for 64
    // bits still ends at row 1.
    const Case cases[] = {
        {"3", "3", "3", 3},
        {"99999", "40", std::to_string(c), 40},
        {"0", "0", "1", 1},
        {"-4", "-12", "1", 1},
        {"stage", "5", db::get_stage_db_map()->begin()->first, 5},
        {"-99999999999999999999", "2", "1", 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stage);
        FileRecord::setData("mgrGame", k.stage);
        FileRecord::setData("mgrGameCurShowStageId", k.show);
        mgrGame::loadRecord();
        EXPECT_EQ(mgrGame::curStageId, k.wantStage);
        EXPECT_EQ(mgrGame::curShowStageId, k.wantShow);
        EXPECT_NE(db::get_stage_db(mgrGame::curStageId), nullptr);
    }
    EXPECT_EQ(mgrGame::nearestStageId("3"), "3");
    // One more win would overflow a signed int, so the number stays where it is and must still
    // lead to an existing row.
    mgrGame::curShowStageId = INT_MAX;
    mgrGame::passStage();
    EXPECT_EQ(mgrGame::curShowStageId, INT_MAX);
    EXPECT_NE(db::get_stage_db(mgrGame::curStageId), nullptr);
}

TEST_F(StageRecord, TheVibrationSwitchSurvivesARestart) {
    mgrGame::loadRecord();
    mgrGame::setVibrateEnable(false);
    // Clears the fields in memory, so the false seen after the load can come from nowhere but the
    // record.
    mgrGame::resetForTests();
    mgrGame::loadRecord();
    EXPECT_FALSE(mgrGame::bVibrate);
    // No reset is needed this time: had true not been saved, the load would bring back the stored
    // false.
    mgrGame::setVibrateEnable(true);
    mgrGame::loadRecord();
    EXPECT_TRUE(mgrGame::bVibrate);
}

TEST_F(StageRecord, UnlimitedEnergyHoldsForTheDayItWasGranted) {
    int64_t now = Tools::nowSecond();
    struct Case {
        // Two full days back is another calendar day at whatever hour the test runs.
        int64_t granted;
        bool on;
    } cases[] = {{now, true}, {now - 2 * 86400, false}};
    for (const auto& c : cases) {
        mgrGame::resetForTests();
        FileRecord::setData("mgrGameEnergyInfiniteTime", std::to_string(c.granted));
        mgrGame::loadRecord();
        EXPECT_EQ(mgrGame::bEnergyInfinite, c.on) << c.granted;
    }
}

TEST_F(StageRecord, OfferChecksNeedWholeRemoteLists) {
    // Short lists from the host are no offer at all.
    db::rixa_db::egg_dialog = {100};
    db::rixa_db::free_ad_coin_dialog = {100, 0};
    step(60);
    EXPECT_FALSE(mgrGame::tryAlertEggDialog());
    EXPECT_FALSE(mgrGame::tryAlertAdCoinDialog());

    int opened = 0;
    // Counts openings in place of a real dialog; the successful try has to call it once, before it
    // returns.
    mgrGame::openEggDialog = [&] { ++opened; };
    db::rixa_db::egg_dialog = {100, 0, 0, 0, 0};
    EXPECT_TRUE(mgrGame::tryAlertEggDialog());
    EXPECT_EQ(opened, 1);
}

TEST_F(StageRecord, WordDoorsUnlockOnlyInOrder) {
    struct Case {
        std::vector<int> words;
        bool unlocked;
        // Words still held afterwards. A word out of turn empties the list, so {1, 3} keeps 0,
        // while the unfinished {1, 2} keeps 2 and stays locked.
        size_t kept;
    } cases[] = {{{1, 2, 3, 4}, true, 4}, {{1, 3}, false, 0}, {{2}, false, 0}, {{1, 2}, false, 2}};
    for (const auto& c : cases) {
        mgrGame::resetForTests();
        for (int w : c.words) mgrGame::addGhostWallHitWord(w);
        EXPECT_EQ(mgrGame::isGhostWallUnlocked, c.unlocked);
        EXPECT_EQ(mgrGame::ghostWallHitWordList.size(), c.kept);
    }
}

}  // namespace
