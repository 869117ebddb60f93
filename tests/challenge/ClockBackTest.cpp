// The device clock is the player's: set back to an earlier day it is no new day, so toggling it
// between two days pays one day's rewards; set forward and back, regeneration goes on from now.
#include <fstream>
#include <sstream>

#include "challenge/ChallengeFixture.h"
#include "framework/data/mAutoIncreaseItem.h"

namespace {

constexpr int64_t DAY = 86400;

struct ClockBack : ChallengeFixture {
    std::unique_ptr<mAutoIncreaseItem> regen;
    void SetUp() override {
        ChallengeFixture::SetUp();
        Json t = challenge_fixture::tables();
        Json shipped = Json::parse(readFile(std::string(GR_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json"));
        for (const char* table : {"auto_increase_db", "challenge_shop_db", "challenge_shop_drop_db",
                                  "challenge_shop_box_db", "challenge_shop_box_drop_db"})
            t[table] = shipped[table];
        for (const char* id : {"20", "30"}) t["item_db"][id] = shipped["item_db"][id];
        loadTables(t);
        regen = std::make_unique<mAutoIncreaseItem>();
    }
    void TearDown() override {
        regen.reset();
        ChallengeFixture::TearDown();
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A start of the game at the clock's time: the record read back, every daily store loaded.
    void restart() {
        restartRecord();
        items->loadRecord();
        regen->loadRecord();
        mgrChallengeGame::loadRecord();
        mgrChallengeShop::loadRecord();
        mgrChallengeSign::loadRecord();
    }
};

TEST_F(ClockBack, SevenTogglesBetweenTwoDaysPayOneDaysRewards) {
    int64_t today = wallSeconds, yesterday = wallSeconds - DAY;
    restart();
    // Today: day 1 signed, box 1 opened, the shop's coins taken, the tries spent, a video seen.
    mgrChallengeSign::set7Signin(1);
    mgrChallengeShop::tick();
    mgrChallengeShop::setBoxReceivedState(1, 1);
    mgrChallengeShop::setShopReceivedState(1, 1);
    mgrChallengeGame::dailyCheck();
    setAmount("30", 0);
    setAmount("40", 3);
    step(2);  // today's own draws are delivered before counting
    int refreshes = 0;
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE, this,
                                     [&refreshes](const std::any&) { ++refreshes; });
    for (int toggle = 0; toggle < 7; ++toggle) {
        SCOPED_TRACE(toggle);
        for (int64_t at : {yesterday, today}) {
            wallSeconds = at;
            restart();
            mgrChallengeShop::tick();
            mgrChallengeGame::dailyCheck();
            step(2);
            EXPECT_EQ(mgrChallengeSign::getSignState(2), 0) << "day 2 waits for tomorrow";
            EXPECT_FALSE(mgrChallengeSign::isCanShowRedPoint());
            EXPECT_EQ(mgrChallengeShop::getBoxReceivedState(1), 1);
            EXPECT_EQ(mgrChallengeShop::getShopReceivedState(1), 1);
            EXPECT_EQ(amount("30"), 0) << "no fresh tries";
            EXPECT_EQ(amount("40"), 3) << "the day's videos still count";
        }
    }
    step(2);
    EXPECT_EQ(refreshes, 0) << "the shop drew nothing new";
    // Tomorrow is a new day as before.
    wallSeconds = today + DAY;
    restart();
    mgrChallengeShop::tick();
    EXPECT_EQ(mgrChallengeSign::getSignState(2), 1);
    EXPECT_EQ(mgrChallengeShop::getBoxReceivedState(1), 0);
    EXPECT_GT(amount("30"), 0);
}

TEST_F(ClockBack, InfiniteEnergyEndsWithItsDayAndRegenerationStartsFromNowAfterAYearAhead) {
    int64_t won = wallSeconds;
    restart();
    mgrChallengeGame::lastEnergyInfiniteTime = Tools::nowSecond();
    mgrChallengeGame::saveRecord();
    wallSeconds = won + DAY;
    restart();
    mgrChallengeGame::dailyCheck();
    EXPECT_FALSE(mgrChallengeGame::bEnergyInfinite);
    // Back on the day it was won: the day is over, it does not come back.
    wallSeconds = won;
    mgrChallengeGame::bEnergyInfinite = false;
    restart();
    EXPECT_FALSE(mgrChallengeGame::bEnergyInfinite);

    // A year ahead and back: energy keeps coming every 300 s from now on.
    wallSeconds = won + 365 * DAY;
    restart();
    setAmount("5", 0);
    regen->resetTime("5");
    wallSeconds = won;
    restart();
    EXPECT_EQ(amount("5"), 0);
    wallSeconds += 301;
    EXPECT_EQ(amount("5"), 1);
    EXPECT_LE(regen->m_data["5"].time, Tools::nowSecond());
}

}  // namespace
