/*
 * Tests two dialogs that interrupt a challenge run: the choice between the right and the wrong
 * way, and the treasure card that a video pays for. The way dialog pauses the run when it opens,
 * and the first button pressed sets the flags, sends its start message and resumes. The treasure
 * dialog picks a weapon from the reward table, grants its star rows when its own video succeeds,
 * and reports its end through the callback that the fixture counts in closed.
 */
#include "engine/ui/Button.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MSG.h"
#include "framework/data/rixa_db.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/PanelChallengeAdRoleLevelPoint.h"
#include "meta/challenge/PanelChallengePause.h"
#include "meta/challenge/PanelChallengeRightWrongWay.h"

namespace {

using Treasure = PanelChallengeAdRoleLevelPoint;

struct WayAndTreasure : ScreenFixture {
    int closed = 0;
    Treasure* openTreasure() {
        return open<Treasure>(PanelChallengeAdRoleLevelPointContext{[this] { ++closed; }});
    }
    // Star rows of weapon 2 only, none of them max-level.
    void weaponTwoWithoutMaxRow() {
        Json t = screenTables();
        Json rows = Json::object();
        // Row 40 is no star row, so the star rows are 41 to 43. The level is id - 39, which makes
        // 43 a level 4 row, and none is marked as the maximum.
        for (int id : {40, 41, 42, 43}) {
            rows[std::to_string(id)] = {{"id", std::to_string(id)}, {"bStar", id != 40}, {"bRepeat", false},
                                        {"weight", 10}, {"level", id - 39}, {"bMaxLevel", false},
                                        {"bulletId", 2}, {"rewardType", 1}, {"rewardCount", 1}};
        }
        t["challenge_reward_db"] = rows;
        loadTables(t);
    }
};

TEST_F(WayAndTreasure, EachWayPausesSwitchesTheRunAndResumesOnce) {
    struct Case {
        bool right;
        const char* msg;
    } cases[] = {{true, BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE}, {false, BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE}};
    for (const Case& c : cases) {
        events.clear();
        // The flags are statics, so the second case would otherwise start with the choice of the
        // first.
        mgrChallengeGame::bRightWay = mgrChallengeGame::bWrongWay = false;
        listen({MSG::GAME_PAUSE_CHALLENGE, MSG::GAME_RESUME_CHALLENGE, BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE,
                BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE});
        auto* p = open<PanelChallengeRightWrongWay>();
        ASSERT_TRUE(p && p->buttonRightWay && p->buttonWrongWay);
        EXPECT_EQ(eventNames(), std::vector<std::string>{MSG::GAME_PAUSE_CHALLENGE});
        if (c.right)
            p->on_click_buttonRightWay();
        else
            p->on_click_buttonWrongWay();
        // Further presses on either button must add no event and must not overturn the first
        // choice.
        p->on_click_buttonRightWay();
        p->on_click_buttonWrongWay();
        EXPECT_EQ(eventNames(), (std::vector<std::string>{MSG::GAME_PAUSE_CHALLENGE, c.msg, MSG::GAME_RESUME_CHALLENGE}));
        EXPECT_EQ(mgrChallengeGame::bRightWay, c.right);
        EXPECT_EQ(mgrChallengeGame::bWrongWay, !c.right);
        step(30);
        EXPECT_EQ(Director::findPanel<PanelChallengeRightWrongWay>(), nullptr);
        // Drops this round's listeners. The next round registers them again, and leaving the old
        // ones would record each event twice.
        KVEventDispatcher::RemoveEvent(this);
    }
}

TEST_F(WayAndTreasure, TheFreedCaptivesOpenerShowsTheWayChoice) {
    ASSERT_TRUE(mgrChallengeGame::openRightWrongWay);
    mgrChallengeGame::openWayChoice();
    PanelChallengeRightWrongWay* p = nullptr;
    // Looks the panel up again on each pass and stops once it is loaded, or after 120 steps. Its
    // buttons should not be pressed before loading is done.
    for (int i = 0; i < 120 && !(p && p->isLoaded()); ++i) {
        p = Director::findPanel<PanelChallengeRightWrongWay>();
        step();
    }
    ASSERT_TRUE(p);
    p->on_click_buttonRightWay();
    EXPECT_TRUE(mgrChallengeGame::bRightWay);
}

TEST_F(WayAndTreasure, TheTreasureCardIsWhatTheVideoGrants) {
    // Shipped table: weapons 1..5 each have a max-level star row; weapon 6 is never offered.
    EXPECT_EQ(Treasure::offeredWeapons(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Weapon 1 has the star rows 10, 11 and 12, and the card shows the last of them.
    EXPECT_EQ(Treasure::cardReward(1), 12);
    EXPECT_EQ(Treasure::starRewards(1), (std::vector<int>{10, 11, 12}));
    weaponTwoWithoutMaxRow();
    EXPECT_EQ(Treasure::offeredWeapons(), std::vector<int>{2}) << "no weapon without star rows";
    EXPECT_EQ(Treasure::cardReward(2), 43) << "the highest star row, not reward 7";
    auto* p = openTreasure();
    ASSERT_TRUE(p && p->comFaBao);
    EXPECT_EQ(p->bulletId, 2);
    EXPECT_EQ(p->rewardId, 43);
    // Row 43 has level 4, so the card shows four stars, although the video grants three rows.
    EXPECT_EQ(p->comFaBao->starsShown(), 4);
    video("ad_other");
    EXPECT_TRUE(mgrChallengeGame::stageRewardList.empty());
    video(p->advId);
    // A second success report must not add the three rows again.
    video(p->advId);
    EXPECT_EQ(mgrChallengeGame::stageRewardList, (std::vector<int>{41, 42, 43}));
    EXPECT_EQ(closed, 0);
    // The grant is immediate but the callback comes later, within these 62 steps.
    step(62);
    EXPECT_EQ(closed, 1);
    p = nullptr;
    step(30);
    EXPECT_EQ(Director::findPanel<Treasure>(), nullptr);
}

TEST_F(WayAndTreasure, ATreasureWithNothingToOfferContinuesTheStart) {
    Json t = screenTables();
    // A single row that is no star row leaves no weapon to offer. The callback then runs at once,
    // without a step, so the start of the run does not wait for a dialog that will not appear.
    t["challenge_reward_db"] = {{"1", {{"id", "1"}, {"bStar", false}, {"weight", 1}, {"rewardType", 1}}}};
    loadTables(t);
    openTreasure();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Director::findPanel<Treasure>(), nullptr);
}

TEST_F(WayAndTreasure, TheSwitchSwapsTheButtonsOnTheFirstThreeShowingsOfSix) {
    db::rixa_db::b_exchange_ad_role_level_point_dialog_btn = 1;
    for (int showing = 1; showing <= 6; ++showing) {
        // Set before the dialog opens, because the button order depends on the number of this
        // showing: swapped for 1 to 3, normal for 4 to 6.
        mgrChallengeGame::adRoleLevelPointAlertCount = showing;
        auto* p = openTreasure();
        ASSERT_TRUE(p);
        bool swapped = p->buttonOk->x() > p->buttonAd->x();
        EXPECT_EQ(swapped, showing <= 3) << showing;
        p->on_click_buttonOk();
        step(30);
    }
    // Each of the six showings was ended with OK, and each reported its end once.
    EXPECT_EQ(closed, 6);
    db::rixa_db::resetDefaults();
}

}  // namespace
