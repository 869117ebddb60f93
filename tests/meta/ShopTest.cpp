/*
 * Drives the challenge shop against a wall clock that the tests set by hand, so that refresh
 * hours, countdowns and day changes can be checked to the second. The shop manager keeps its state
 * in statics: a tick or a countdown call runs the refresh hours already passed, marks them in the
 * day flags and queues events, which arrive at a later step(). The fixture records those events
 * and the tips shown. The later tests open the shop panel on top of the same state, press its
 * buttons or report finished videos, and compare titles, coins and owned pieces.
 */
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeShop.h"
#include "meta/challenge/mgrChallengeShop.h"

namespace {

constexpr int64_t HOUR = 3600;
// 2026-03-02 00:00:00 local (the fixture's clock starts at 10:00 that day).
constexpr int64_t MARCH_2 = 1772445600 - 10 * HOUR;

struct Shop : ScreenFixture {
    std::vector<std::string> toasts;
    void SetUp() override {
        ScreenFixture::SetUp();
        listen({BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE, BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE,
                BASE_MSG::MSG_REFRESH_SHOP_BOX_REWARD_CHALLENGE, BASE_MSG::MSG_REFRESH_SHOP_BOX_LEFT_TIME_CHALLENGE});
        // The pointer form of any_cast gives null for another payload type, so a tip that is not a
        // std::string is skipped instead of throwing.
        KVEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, this, [this](const std::any& d) {
            if (const auto* t = std::any_cast<std::string>(&d)) toasts.push_back(*t);
        });
    }
    void TearDown() override {
        // Some tests replace the refresh hours in rixa_db. These are statics, so without this
        // reset the next test would start with the changed hours.
        db::rixa_db::resetDefaults();
        ScreenFixture::TearDown();
    }
    static std::vector<int> shopFlags() { return mgrChallengeShop::currSaveInfo.dayShopAutoRefreshCountList; }
    static std::vector<int> boxFlags() { return mgrChallengeShop::currSaveInfo.dayBoxAutoRefreshCountList; }
    // Searches from the newest event back, so a countdown sent several times gives its latest
    // text. The by-value any_cast throws if the payload is not a std::string, so ask only for
    // events that carry text.
    std::string lastText(const char* event) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == event) return std::any_cast<std::string>(it->second);
        return "<none>";
    }
    // Stage rows with a coin offer of 200 + 50 * n.
    void stageTable() {
        Json t = screenTables();
        // Rows 1001 and 1002 count as n = 0 and offer 200; stage 3 offers 200 + 50 * 3 = 350. The
        // other keys must be numeric, or std::stoi throws.
        for (auto& [k, row] : t["challenge_stage_db"].items())
            row["shopCoinCount"] = 200 + 50 * std::stoi(k == "1001" || k == "1002" ? "0" : k);
        loadTables(t);
    }
    int pieces() { return static_cast<int>(mgrEquip::getEquipLevelIdList().size()); }
};

TEST_F(Shop, TheFirstTickAtTenRunsMidnightAndEightAndCountsDownToFour) {
    start<mgrChallengeShop>();
    step(62);  // the 1 s tick, its events at the next drain
    // One refresh for each hour passed by 10:00, that is 0 and 8. The third flag stays 0 because
    // 16:00 is still ahead, and 16 - 10 gives the six hours below.
    EXPECT_EQ(count(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE), 2);
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(boxFlags(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(lastText(BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE), "6:00:00");
    EXPECT_EQ(lastText(BASE_MSG::MSG_REFRESH_SHOP_BOX_LEFT_TIME_CHALLENGE), "6:00:00");
    EXPECT_NE(db::get_challenge_equip_db(mgrChallengeShop::getShopReward(2)), nullptr);
    EXPECT_NE(db::get_challenge_equip_db(mgrChallengeShop::getShopReward(3)), nullptr);
    // A later tick the same hour draws nothing more.
    events.clear();
    // Stepping does not move the wall clock. It is advanced by hand, and the 60 steps then let the
    // one-second tick read the new time.
    wallSeconds += 1;
    step(60);
    EXPECT_EQ(count(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE), 0);
    EXPECT_EQ(lastText(BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE), "5:59:59");
}

TEST_F(Shop, SixteenSharpIsPassedAndTheCountdownRunsToTomorrowsMidnight) {
    wallSeconds = MARCH_2 + 16 * HOUR;
    // Asking for the time left also runs the passed refreshes, which is why the flags are set here
    // without a tick. An hour counts as passed at its exact second, so the next one is midnight:
    // 24 - 16 = 8 hours.
    EXPECT_EQ(mgrChallengeShop::calculateShopLeftRefreshTime(), "8:00:00");
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(mgrChallengeShop::calculateBoxLeftRefreshTime(), "8:00:00");
    step();
    EXPECT_EQ(count(BASE_MSG::MSG_REFRESH_SHOP_BOX_REWARD_CHALLENGE), 3);
}

TEST_F(Shop, OverMonthEndAndMidnightTheFlagsResetAndMidnightRefreshesAtOnce) {
    constexpr int64_t MARCH_31 = MARCH_2 + 29 * 24 * HOUR;
    wallSeconds = MARCH_31 + 24 * HOUR - 1;  // 23:59:59 on the last day of March
    mgrChallengeShop::tick();
    step();
    EXPECT_EQ(lastText(BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE), "00:01");
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 1, 1}));
    // Marks a take in the old day, so that the 0 read after midnight proves that the refresh
    // cleared it.
    mgrChallengeShop::setShopReceivedState(1, 1);
    events.clear();
    wallSeconds += 1;  // 1 April 00:00:00
    mgrChallengeShop::tick();
    step();
    // The new day first clears {1, 1, 1}, then hour 0 is reached in the same tick and sets its
    // flag again. That makes one refresh, with 8:00 as the next hour.
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(count(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE), 1);
    EXPECT_EQ(mgrChallengeShop::getShopReceivedState(1), 0);
    EXPECT_EQ(lastText(BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE), "8:00:00");
}

TEST_F(Shop, ARefreshVideoResetsTheTakesButNotTheDayFlags) {
    mgrChallengeShop::tick();  // 10:00
    mgrChallengeShop::setShopReceivedState(1, 1);
    mgrChallengeShop::setShopReceivedState(2, 1);
    mgrChallengeShop::forceRefreshShopReward();
    EXPECT_EQ(mgrChallengeShop::getShopReceivedState(1), 0);
    EXPECT_EQ(mgrChallengeShop::getShopReceivedState(2), 0);
    // A forced refresh uses up no scheduled hour. If it set the third flag, the 16:00 refresh
    // checked below would be skipped.
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 1, 0}));
    mgrChallengeShop::setShopReceivedState(2, 1);
    wallSeconds = MARCH_2 + 16 * HOUR;
    mgrChallengeShop::tick();
    EXPECT_EQ(mgrChallengeShop::getShopReceivedState(2), 0) << "the 16:00 refresh still runs";
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 1, 1}));
}

TEST_F(Shop, TheFirstThreeHoursCountAscendingAndNoHourSchedulesNothing) {
    // The list is cut to its first three entries before it is sorted: 16, 0, 8 become 0, 8, 16 and
    // the 4 is dropped. Sorting first would give 0, 4, 8 instead.
    EXPECT_EQ(mgrChallengeShop::refreshHours({16, 0, 8, 4}), (std::vector<int>{0, 8, 16}));
    db::rixa_db::challenge_shop_refresh_time = {16, 8};
    EXPECT_EQ(mgrChallengeShop::calculateShopLeftRefreshTime(), "6:00:00");  // 10:00: 8 passed, 16 ahead
    // Flags go by position in the sorted list, not by hour. With 8 and 16 the first flag belongs
    // to 8, and the third has no hour and stays 0.
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 0, 0}));
    // Delivers the events still queued from the first half, so that the clear() below removes them
    // and the later counts start from zero.
    step();
    mgrChallengeShop::resetForTests();
    db::rixa_db::challenge_shop_refresh_time = {};
    events.clear();
    EXPECT_EQ(mgrChallengeShop::calculateShopLeftRefreshTime(), "");
    step();
    EXPECT_EQ(count(BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE), 0);
    EXPECT_EQ(shopFlags(), (std::vector<int>{0, 0, 0}));
    // The shop is still filled once.
    EXPECT_EQ(count(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE), 1);
    // A second call must not fill the shop again, although no flag was set to remember the first
    // fill.
    mgrChallengeShop::calculateShopLeftRefreshTime();
    step();
    EXPECT_EQ(count(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE), 1);
}

TEST_F(Shop, TheRecordKeepsTakesAndFlagsOverARestartAndADamagedOneStartsEmpty) {
    mgrChallengeShop::tick();
    mgrChallengeShop::setShopReceivedState(1, 1);
    // Kept to show that the drawn piece itself is stored: a new draw at load could give another
    // one.
    int piece = mgrChallengeShop::getShopReward(2);
    restartRecord();
    mgrChallengeShop::loadRecord();
    EXPECT_EQ(mgrChallengeShop::getShopReceivedState(1), 1);
    EXPECT_EQ(mgrChallengeShop::getShopReward(2), piece);
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 1, 0}));
    // The next day the flags start again at load.
    wallSeconds += 24 * HOUR;
    mgrChallengeShop::loadRecord();
    // Loading on a new day clears the flags but does not run the passed hours. At 10:00 a tick
    // would have left {1, 1, 0}.
    EXPECT_EQ(shopFlags(), (std::vector<int>{0, 0, 0}));
    // JSON cut off after a key, so parsing fails. The load must log the error and leave empty
    // slots rather than keep the values from before.
    FileRecord::setData(mgrChallengeShop::RECORD_KEY, "{\"shopRewardDict\":");
    mgrChallengeShop::loadRecord();
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // parser's own wording open.
    EXPECT_EQ(errors.back().rfind("mgrChallengeShop.loadRecord error", 0), 0u);
    EXPECT_EQ(mgrChallengeShop::getShopReward(2), 0);
}

TEST_F(Shop, FreeCoinsPayTheShownAmountOnceAndTheBoxOpensThreePieces) {
    stageTable();
    mgrChallengeGame::curShowStageId = 3;
    mgrChallengeShop::tick();
    // The coins are chosen for the sums below: 3100 plus stage 3's offer of 350 is 3450, and the
    // piece's price comes off that.
    setAmount("4", 3100);
    auto* p = open<PanelChallengeShop>();
    ASSERT_TRUE(p && p->buttonShop1 && p->buttonBox1 && p->buttonShop2);
    EXPECT_EQ(p->labelAmount[0]->text(), "350");
    EXPECT_EQ(p->buttonShop1->title(), "免费");
    p->on_click_buttonShop1();
    EXPECT_EQ(amount("4"), 3450);
    EXPECT_EQ(p->buttonShop1->title(), "已领");
    p->on_click_buttonShop1();
    EXPECT_EQ(amount("4"), 3450);
    EXPECT_EQ(toasts.back(), "请等待刷新后领取~");

    int price = db::get_challenge_equip_db(p->equipId2)->shopPrice;
    EXPECT_EQ(p->buttonShop2->title(), std::to_string(price));
    p->on_click_buttonShop2();
    EXPECT_EQ(amount("4"), 3450 - price);
    EXPECT_EQ(pieces(), 1);
    EXPECT_EQ(p->buttonShop2->title(), "已购买");

    // One coin below the box price of 3000, then exactly the price: the first press is refused
    // with a tip, the second leaves 0.
    setAmount("4", 2999);
    p->on_click_buttonBox1();
    EXPECT_EQ(toasts.back(), "灵魄不够了哦~");
    setAmount("4", 3000);
    p->on_click_buttonBox1();
    EXPECT_EQ(amount("4"), 0);
    EXPECT_EQ(p->buttonBox1->title(), "已购买");
    step(60);
    auto* got = Director::findPanel<PanelChallengeGotItem>();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->ctx.rewardList.size(), 3u);
    for (const auto& e : got->ctx.rewardList) EXPECT_EQ(e.type, 2);
    got->on_click_buttonOk();
    // One piece bought from slot 2 plus the three from the box.
    EXPECT_EQ(pieces(), 4);
}

TEST_F(Shop, ADropGroupThatDrawsNothingLeavesTheSlotSoldOutAndTheBoxEntryOut) {
    Json t = screenTables();
    // With the weights at 0 no row can be drawn, so the slots hold reward 0, which the panel shows
    // as already taken.
    for (auto& group : t["challenge_shop_drop_db"]) for (auto& row : group) row["weight"] = 0;
    // Box 1 draws a piece half the time and nothing otherwise.
    t["challenge_shop_box_drop_db"]["1"] = {{{"id", "1"}, {"order", 1}, {"equipId", 0}, {"weight", 1}},
                                           {{"id", "1"}, {"order", 2}, {"equipId", 1005}, {"weight", 1}}};
    loadTables(t);
    mgrChallengeShop::tick();
    EXPECT_EQ(mgrChallengeShop::getShopReward(2), 0);
    // Enough coins for a purchase, so the refused press below comes from the empty slot and not
    // from the price.
    setAmount("4", 1000000);
    auto* p = open<PanelChallengeShop>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->buttonShop2->title(), "已购买");
    EXPECT_EQ(p->buttonAdShop3->title(), "已领取");
    p->on_click_buttonShop2();
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(amount("4"), 1000000);
    int sizes = 0;
    // Eight boxes of up to three pieces give at most 24. A total strictly between 0 and 24 shows
    // that both rows of the group were drawn and that the draws without a piece left no entry with
    // id 0.
    for (int i = 0; i < 8; ++i) {
        auto list = PanelChallengeShop::drawBox(1);
        for (const auto& e : list) EXPECT_EQ(e.id, 1005);
        sizes += static_cast<int>(list.size());
    }
    EXPECT_GT(sizes, 0);
    EXPECT_LT(sizes, 24) << "some draws gave nothing and were left out";
}

TEST_F(Shop, CountdownsReachTheLabelsAndVideosPayTheirSlot) {
    activeVideo("ad_get_shop_equip_challenge");
    start<mgrChallengeShop>();
    step(62);
    auto* p = open<PanelChallengeShop>();
    ASSERT_TRUE(p);
    wallSeconds += 1;
    step(61);
    EXPECT_EQ(p->labelLeftShopRefreshTime->text(), "5:59:59");
    EXPECT_EQ(p->labelLeftBoxRefreshTime->text(), "5:59:59");
    EXPECT_EQ(p->buttonAdShop3->title(), "免费领取");
    video("ad_get_shop_equip_challenge");
    EXPECT_EQ(pieces(), 1);
    EXPECT_EQ(p->buttonAdShop3->title(), "已领取");
    video("ad_get_shop_equip_challenge");
    EXPECT_EQ(pieces(), 1) << "a second success pays nothing";
    video("ad_get_shop_box_equip_challenge");
    EXPECT_EQ(p->buttonAdBox2->title(), "已开启");
    // The box's three pieces come with its mark, before its dialog is taken.
    EXPECT_EQ(pieces(), 4);
    video("some_other_video");
    EXPECT_EQ(pieces(), 4);
}

TEST_F(Shop, TheRefreshVideosRedrawAndTheTabsLeave) {
    mgrChallengeShop::tick();
    auto* p = open<PanelChallengeShop>();
    ASSERT_TRUE(p);
    mgrChallengeShop::setShopReceivedState(3, 1);
    mgrChallengeShop::setBoxReceivedState(1, 1);
    // The takes were set directly in the manager, so the panel is told to read them again.
    p->fillShop();
    p->fillBox();
    EXPECT_EQ(p->buttonAdShop3->title(), "已领取");
    p->on_click_buttonAdShop3();
    EXPECT_EQ(toasts.back(), "请刷新后在领取");
    video("ad_refresh_shop_challenge");
    video("ad_refresh_shop_box_challenge");
    // Lets the queued refresh events through, after which the titles show the slots as open again.
    step();
    EXPECT_EQ(p->buttonAdShop3->title(), "免费领取");
    EXPECT_EQ(p->buttonBox1->title(), "3000");
    EXPECT_EQ(shopFlags(), (std::vector<int>{1, 1, 0}));
    int bags = 0;
    // openBag is static and this lambda refers to a local counter, so it is set back to null
    // before the test ends. Otherwise a later call would write to a dead variable.
    PanelChallengeShop::openBag = [&] { ++bags; };
    // The shop's own tab keeps the panel open. The equipment tab calls openBag once and closes it.
    p->on_click_buttonMainShop();
    EXPECT_NE(Director::findPanel<PanelChallengeShop>(), nullptr);
    p->on_click_buttonMainEquip();
    PanelChallengeShop::openBag = nullptr;
    EXPECT_EQ(bags, 1);
    step(40);
    EXPECT_EQ(Director::findPanel<PanelChallengeShop>(), nullptr);
}

}  // namespace
