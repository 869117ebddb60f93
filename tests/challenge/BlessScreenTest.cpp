/*
 * Opens the blessing panel on the screen fixture and checks what it shows as item "40", the count
 * of videos watched, changes. A test sets the amount, then reads the panel back as one state per
 * list cell, 0 for locked and 1 for lit; cell i lights at i + 1 videos. Changes made while the
 * panel is open must reach the same cells without opening it again. The last test needs no panel:
 * it reads the attack and health a run would start with.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/services/SdkStruct.h"
#include "meta/challenge/CustomChallengeBlessItem.h"
#include "meta/challenge/PanelChallengeBless.h"
#include "meta/ScreenFixture.h"

namespace {

struct BlessScreen : ScreenFixture {
    PanelChallengeBless* open() { return ScreenFixture::open<PanelChallengeBless>(); }
    // A cell of another type or without a state controller gives -1, so it fails the comparison
    // instead of passing as locked.
    static std::vector<int> states(PanelChallengeBless* p) {
        std::vector<int> out;
        for (int i = 0; i < p->listBless->numItems(); ++i) {
            auto* cell = dynamic_cast<CustomChallengeBlessItem*>(p->listBless->getChildAt(i));
            out.push_back(cell && cell->stateCtrl ? cell->stateCtrl->selectedIndex() : -1);
        }
        return out;
    }
    static CustomChallengeBlessItem* cell(PanelChallengeBless* p, int i) {
        return dynamic_cast<CustomChallengeBlessItem*>(p->listBless->getChildAt(i));
    }
};

TEST_F(BlessScreen, NoVideoTodayLocksEveryBlessingAndOffersTheButton) {
    setAmount("40", 0);
    PanelChallengeBless* p = open();
    ASSERT_TRUE(p && p->isLoaded());
    EXPECT_EQ(p->labelAdedCount->text(), "已累计看广告0次");
    EXPECT_EQ(states(p), std::vector<int>(10, 0));
    EXPECT_TRUE(p->buttonAd->visible());
    EXPECT_EQ(cell(p, 0)->labelRewardName->text(), "生命+50");
    EXPECT_EQ(cell(p, 2)->labelRewardName->text(), "射程+5%");
    EXPECT_EQ(cell(p, 9)->labelRewardName->text(), "复活+1");
    EXPECT_EQ(cell(p, 9)->labelNeedAdCount->text(), "10");
}

TEST_F(BlessScreen, AVideoWhileOpenRefillsAndLightsTheCellsItReaches) {
    setAmount("40", 2);
    PanelChallengeBless* p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(states(p), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The advertisement service adds the video, then reports the success.
    setAmount("40", 3);
    EXPECT_EQ(p->labelAdedCount->text(), "已累计看广告3次");
    // The amount change alone has already lit the third cell; the success report that follows must
    // leave the same picture.
    EXPECT_EQ(states(p)[2], 1);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"ad_bless_challenge", "", false});
    EXPECT_EQ(states(p), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    setAmount("4", 55);  // another item: no refill needed, nothing changes
    EXPECT_EQ(p->listBless->numItems(), 10);

    setAmount("40", 10);
    EXPECT_FALSE(p->buttonAd->visible());
    EXPECT_EQ(states(p), std::vector<int>(10, 1));
    // A new day locks them all again.
    wallSeconds += 86400;
    step(65);
    EXPECT_EQ(p->labelAdedCount->text(), "已累计看广告10次");  // the manager is not running here
    // A refresh time of 1 lies far before today, so dailyCheck() finds a new day and clears the
    // count; moving the clock alone left the label at 10.
    mgrChallengeGame::currSaveInfo.lastBlessRefreshTime = 1;
    mgrChallengeGame::dailyCheck();
    EXPECT_EQ(states(p), std::vector<int>(10, 0));
    EXPECT_TRUE(p->buttonAd->visible());
}

TEST_F(BlessScreen, TheRunTakesRowIAfterIVideos) {
    setAmount("40", 2);  // 生命+50 and 攻击+5
    EXPECT_EQ(mgrChallengeGame::getBaseHpNum(), 70);
    EXPECT_EQ(mgrChallengeGame::getBaseAtkNum(), 10);
    // Two videos more than there are rows. The last product is 13.2, cut to 13.
    setAmount("40", 12);  // 5 + 5 = 10, x1.1 = 11, x1.2 = 13 (row 10 revives: no attack)
    EXPECT_EQ(mgrChallengeGame::getBaseAtkNum(), 13);
}

}  // namespace
