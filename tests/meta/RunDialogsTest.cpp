/*
 * Opens the challenge's pause and revive dialogs and checks how each one ends: pause by the events
 * it sends, revive by a give-up callback or a revive message. The run's static state is set before
 * a dialog opens, because the dialog is filled from it. Time moves only through step, at 60 frames
 * a second, and a video's outcome is an event the test dispatches itself, matched by the video's
 * id.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MSG.h"
#include "framework/services/SdkStruct.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/PanelChallengePause.h"
#include "meta/challenge/PanelChallengeRevive.h"

namespace {

struct RunDialogs : ScreenFixture {
    // Hides the base fixture's helper of the same name and takes its arguments the other way
    // round: the event first, then the id.
    static void video(const char* event, const std::string& advId) {
        KVEventDispatcher::DispatchEventImm(event, AdvUserData{advId, "", false});
    }
    // The shipped reward table's ids: the first star row and the max-level row of weapon 1.
    static int rewardRow(bool maxLevel) {
        // Picks the row by its flags, so the tests need no fixed ids. It returns 0 when the table
        // or a matching row is missing, which the caller asserts against.
        if (auto* map = db::get_challenge_reward_db_map())
            for (const auto& [key, r] : *map)
                if (r.bulletId == 1 && r.bStar && r.bMaxLevel == maxLevel) return std::stoi(r.id);
        return 0;
    }
};

TEST_F(RunDialogs, PauseListsTheRunsRewardsAndGivingUpClearsThePauseFirst) {
    int star = rewardRow(false), max = rewardRow(true);
    ASSERT_TRUE(star && max);
    mgrChallengeGame::stageRewardList = {1, star, max, 1};
    auto* p = open<PanelChallengePause>();
    ASSERT_TRUE(p && p->listReward);
    ASSERT_EQ(p->listReward->numItems(), 4);
    // Cards follow the order of stageRewardList, so card 1 is the star row and card 2 the
    // max-level row.
    auto card = [&](int i) { return dynamic_cast<CustomItemPause*>(p->listReward->getChildAt(i)); };
    ASSERT_TRUE(card(1) && card(2));
    EXPECT_EQ(card(1)->starsShown(), db::get_challenge_reward_db(star)->level);
    EXPECT_TRUE(card(1)->normalBg->visible());
    EXPECT_TRUE(card(2)->maxBulletBg->visible());
    EXPECT_FALSE(card(2)->starGroup->visible()) << "the max-level card shows no stars";
    EXPECT_EQ(card(0)->starsShown(), 0);

    mgrChallengeGame::bPause = true;
    // Starts as true so that the test also fails if the event never arrives. The handler samples
    // bPause during the dispatch; reading it afterwards could not tell whether it was cleared
    // before or after the event.
    bool pausedAtGameOver = true;
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_PAUSE_GAME_OVER_CHALLENGE, this,
                                     [&](const std::any&) { pausedAtGameOver = mgrChallengeGame::bPause; });
    p->on_click_buttonGameOver();
    EXPECT_FALSE(pausedAtGameOver);
    step(30);
    EXPECT_EQ(Director::findPanel<PanelChallengePause>(), nullptr);
}

TEST_F(RunDialogs, PauseWithoutRewardsIsEmptyAndContinueResumesOnce) {
    mgrChallengeGame::stageRewardList.clear();
    listen({MSG::GAME_RESUME_CHALLENGE, BASE_MSG::MSG_PAUSE_GAME_OVER_CHALLENGE});
    auto* p = open<PanelChallengePause>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->listReward->numItems(), 0);
    p->on_click_buttonCotinue();
    // No frame runs between the presses, so the panel is still there to receive them, and only the
    // first may count.
    p->on_click_buttonCotinue();
    p->on_click_buttonGameOver();
    EXPECT_EQ(eventNames(), std::vector<std::string>{MSG::GAME_RESUME_CHALLENGE});
}

struct Revive : RunDialogs {
    int gaveUp = 0;
    PanelChallengeRevive* openRevive() {
        return open<PanelChallengeRevive>(PanelChallengeReviveContext{[this] { ++gaveUp; }});
    }
    // The page index is the number shown. A missing controller gives -1, which matches no expected
    // page.
    static int page(PanelChallengeRevive* p) { return p->numCtrl ? p->numCtrl->selectedIndex() : -1; }
};

TEST_F(Revive, CountsDownFiveToZeroAndGivesUpAfterSixSeconds) {
    listen({BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE, BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE});
    auto* p = openRevive();
    ASSERT_TRUE(p);
    EXPECT_EQ(page(p), 5);
    EXPECT_EQ(count(BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE), 1);
    // Each wait runs a few frames past a whole second to stay off the boundary. The totals are
    // 125, 305 and 367 frames, about 2.1, 5.1 and 6.1 s: zero stays up for a full second before
    // the give-up.
    step(125);  // a little over 2 s
    EXPECT_EQ(page(p), 3);
    step(60 * 3);
    EXPECT_EQ(page(p), 0);
    EXPECT_EQ(gaveUp, 0);
    step(62);
    EXPECT_EQ(gaveUp, 1);
    step(30);
    EXPECT_EQ(Director::findPanel<PanelChallengeRevive>(), nullptr);
    EXPECT_EQ(count(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE), 1);
}

TEST_F(Revive, AFailedVideoAtThreeContinuesAndAtZeroGivesUp) {
    activeVideo("ad_revive_challenge");
    auto* p = openRevive();
    ASSERT_TRUE(p);
    step(125);
    ASSERT_EQ(page(p), 3);
    p->on_click_buttonAd();
    // Over three seconds, enough to run the count from 3 to 0 if it were not held.
    step(200);
    EXPECT_EQ(page(p), 3) << "the countdown waits for the video";
    video(BASE_MSG::ADV_SHOW_FAIL, "ad_revive_challenge");
    step(62);
    EXPECT_EQ(page(p), 2);
    step(125);
    ASSERT_EQ(page(p), 0);
    p->on_click_buttonAd();
    // Another video's failure must not end this dialog. The matching one gives up at once at zero,
    // with no further frame stepped.
    video(BASE_MSG::ADV_SHOW_FAIL, "ad_other");
    EXPECT_EQ(gaveUp, 0);
    video(BASE_MSG::ADV_SHOW_FAIL, "ad_revive_challenge");
    EXPECT_EQ(gaveUp, 1);
}

// A request the services refuse (the point inactive here) gets no answer: the countdown goes on and
// gives up, rather than the dialog waiting for good.
TEST_F(Revive, ARefusedVideoRequestKeepsTheCountdown) {
    auto* p = openRevive();
    ASSERT_TRUE(p);
    step(125);
    ASSERT_EQ(page(p), 3);
    p->on_click_buttonAd();
    step(62);
    EXPECT_EQ(page(p), 2);
    // 125 + 62 + 180 is 367 frames, the same total as the undisturbed countdown, so the refused
    // press cost no time.
    step(60 * 3);
    EXPECT_EQ(gaveUp, 1);
}

TEST_F(Revive, AWatchedVideoRevivesWithoutTheGiveUp) {
    listen({BASE_MSG::MSG_REVIVE_CHALLENGE});
    auto* p = openRevive();
    ASSERT_TRUE(p);
    p->on_click_buttonAd();
    video(BASE_MSG::ADV_SHOW_SUC, "ad_revive_challenge");
    // Eight seconds outlast the six-second countdown, so one still running after the revive would
    // show up in gaveUp.
    step(60 * 8);
    EXPECT_EQ(gaveUp, 0);
    EXPECT_EQ(count(BASE_MSG::MSG_REVIVE_CHALLENGE), 1);
    EXPECT_EQ(Director::findPanel<PanelChallengeRevive>(), nullptr);
}

TEST_F(Revive, TheGiveUpButtonsCallBackOnce) {
    auto* p = openRevive();
    ASSERT_TRUE(p);
    p->on_click_buttonOk();
    p->on_click_buttonClose();
    step(60 * 7);
    EXPECT_EQ(gaveUp, 1);
}

}  // namespace
