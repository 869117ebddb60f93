/*
 * Checks the seven-day sign-in and the reward row it shares with other lists, using the real
 * widgets and a clock set by hand. A claim goes from the row's button to the reward dialog, and
 * the dialog's OK button pays it and moves the sign-in count. The next day opens by calendar date,
 * not by hours passed. The remaining tests cover the end after day seven, the stored count and
 * which reward slots a row shows.
 */
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeSign.h"
#include "meta/challenge/mgrChallengeSign.h"

namespace {

constexpr int64_t HOUR = 3600;

struct RewardRows : ScreenFixture {
    std::vector<std::string> toasts;
    void SetUp() override {
        ScreenFixture::SetUp();
        KVEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, this, [this](const std::any& d) {
            if (const auto* t = std::any_cast<std::string>(&d)) toasts.push_back(*t);
        });
    }
    // Page 0 is a day that cannot be claimed yet, 1 can be claimed now and 2 has been claimed.
    // getSignState uses the same numbers.
    static int state(RewardRowCell* cell) { return cell->btnStateCtrl->selectedIndex(); }
    // Gives null for a missing list or a child of another class, so callers check the result
    // before they use it.
    template <class Cell>
    static Cell* row(engine::ui::List* list, int i) {
        return list ? dynamic_cast<Cell*>(list->getChildAt(i)) : nullptr;
    }
    // Claims day d on the open screen and takes the reward dialog.
    void claim(PanelChallengeSign* p, int day) {
        // Days count from 1 and list children from 0. A failing ASSERT leaves only this helper,
        // and the calling test goes on.
        auto* cell = row<CustomChallgenSignItem>(p->listSign, day - 1);
        ASSERT_TRUE(cell);
        cell->on_click_buttonCanReceive();
        // The dialog opens over several frames, so it is looked up after 60 steps. The 40 steps at
        // the end let it close and the list fill again.
        step(60);
        auto* got = Director::findPanel<PanelChallengeGotItem>();
        ASSERT_TRUE(got);
        got->on_click_buttonOk();
        step(40);
    }
};

TEST_F(RewardRows, DayOneAtOnceTheNextOnTheNextCalendarDayEvenAtMidnight) {
    // The base value is 10:00, so 14 hours more is midnight and 60 seconds less is 23:59, still on
    // the first day.
    wallSeconds = 1772445600 + 14 * HOUR - 60;  // 23:59
    EXPECT_TRUE(mgrChallengeSign::isCanShowRedPoint());
    auto* p = open<PanelChallengeSign>();
    ASSERT_TRUE(p && p->listSign);
    ASSERT_EQ(p->listSign->numItems(), 7);
    auto* day1 = row<CustomChallgenSignItem>(p->listSign, 0);
    ASSERT_TRUE(day1);
    EXPECT_EQ(day1->labelDay->text(), "第1天");
    EXPECT_EQ(state(day1), 1);
    EXPECT_EQ(state(row<CustomChallgenSignItem>(p->listSign, 1)), 0);
    setAmount("4", 0);
    claim(p, 1);
    EXPECT_EQ(amount("4"), 100);
    EXPECT_EQ(mgrChallengeSign::get7Signin().count, 1);
    EXPECT_EQ(state(row<CustomChallgenSignItem>(p->listSign, 0)), 2);
    // Day 2 stays closed after the claim because the date has not changed yet.
    EXPECT_EQ(state(row<CustomChallgenSignItem>(p->listSign, 1)), 0);
    EXPECT_FALSE(mgrChallengeSign::isCanShowRedPoint());
    row<CustomChallgenSignItem>(p->listSign, 1)->on_click_buttonNoReceive();
    EXPECT_EQ(toasts.back(), "还不能签到哦~");
    row<CustomChallgenSignItem>(p->listSign, 0)->on_click_buttonReceived();
    EXPECT_EQ(toasts.back(), "已经签到过了哦~");
    // A second press before the refill opens nothing more.
    row<CustomChallgenSignItem>(p->listSign, 0)->on_click_buttonCanReceive();
    step(60);
    EXPECT_EQ(Director::findPanel<PanelChallengeGotItem>(), nullptr);

    wallSeconds += 60;  // 00:00 the next day
    // One minute after the first claim day 2 is open. A rule of 24 hours between claims would fail
    // here.
    EXPECT_EQ(mgrChallengeSign::getSignState(2), 1);
    EXPECT_TRUE(mgrChallengeSign::isCanShowRedPoint());
    // Days missed lose nothing: day 2 is still the next one three days on.
    wallSeconds += 3 * 24 * HOUR;
    EXPECT_EQ(mgrChallengeSign::getSignState(2), 1);
    // Several days have passed, yet just one day is open: progress follows the number of claims,
    // not the calendar.
    EXPECT_EQ(mgrChallengeSign::getSignState(3), 0);
}

TEST_F(RewardRows, AfterDaySevenTheSignInIsOverAndTheRecordKeepsTheCount) {
    for (int d = 1; d <= 7; ++d) {
        EXPECT_TRUE(mgrChallengeSign::isEnableSign());
        EXPECT_EQ(mgrChallengeSign::getSignState(d), 1) << d;
        mgrChallengeSign::set7Signin(d);
        // Moves on after each claim, so the loop ends on an eighth day. The checks below are then
        // false because the seven claims are used up, not because the date is the same.
        wallSeconds += 24 * HOUR;
    }
    EXPECT_FALSE(mgrChallengeSign::isEnableSign());
    EXPECT_FALSE(mgrChallengeSign::isCanShowRedPoint());
    EXPECT_FALSE(mgrChallengeSign::isCanSign());
    restartRecord();
    mgrChallengeSign::loadRecord();
    EXPECT_EQ(mgrChallengeSign::get7Signin().count, 7);
    // An array cut off after its first element. The parse error must be logged and the count must
    // fall back to 0, which makes day 1 claimable.
    FileRecord::setData(mgrChallengeSign::RECORD_KEY, "[1,");
    mgrChallengeSign::loadRecord();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("mgrChallengeSign.loadRecord error", 0), 0u);
    EXPECT_EQ(mgrChallengeSign::getSignState(1), 1) << "a damaged record starts again at day 1";
}

TEST_F(RewardRows, TheRowShowsOnlyTheSlotsItsPiecesNeed) {
    struct Case {
        std::vector<int> ids;
        bool slot3, slot4;
        size_t rewards;
    };
    // The coin reward comes first, so the number of rewards is the number of pieces plus one. Two
    // pieces give three rewards, which need slot 3 but not slot 4.
    for (const Case& c : {Case{{}, false, false, 1}, Case{{1001}, false, false, 2}, Case{{1001, 1006}, true, false, 3},
                          Case{{1001, 1006, 1011}, true, true, 4}}) {
        Json t = screenTables();
        t["challenge_sign_db"]["1"]["equipRewardArr"] = c.ids;
        loadTables(t);
        // A new cell for each case, so visibility set by the case before cannot carry over.
        auto cell = widget<CustomChallgenSignItem>();
        ASSERT_TRUE(cell);
        cell->setGameInfo(1);
        EXPECT_EQ(cell->rewardList.size(), c.rewards);
        EXPECT_EQ(cell->loaderIcon[0]->url(), "ui://base/coinPrize");
        EXPECT_TRUE(cell->loaderIcon[1]->visible()) << "slot 2 keeps its look";
        EXPECT_EQ(cell->loaderIcon[2]->visible(), c.slot3);
        EXPECT_EQ(cell->loaderBg[2]->visible(), c.slot3);
        EXPECT_EQ(cell->loaderIcon[3]->visible(), c.slot4);
        // Index 0 holds the coins, so the second piece, 1006, sits at index 2 and its rarity
        // drives rareState2.
        if (c.ids.size() >= 2) {
            EXPECT_EQ(cell->labelAmount[2]->text(), "Lv1");
            EXPECT_EQ(cell->getController("rareState2")->selectedIndex(), db::get_challenge_equip_db(1006)->rareType);
        }
    }
}

}  // namespace
