/*
 * Checks the list of stage rewards against the shipped stage table: which stages it lists, how
 * their names are written, and how a passed stage is claimed. A claim runs from the row's button
 * to the reward dialog, and neither the coins nor the stored state change until the dialog's OK
 * button is pressed.
 */
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeSign.h"

namespace {

struct StageRewards : ScreenFixture {
    std::vector<std::string> toasts;
    void SetUp() override {
        ScreenFixture::SetUp();
        // The shipped stages: twelve regular ones and the two bonus rows.
        Json t = screenTables();
        // Replaces just the stage table. The other tables stay those of the screen fixture, so the
        // expected counts below follow the shipped stages.
        Json shipped = Json::parse(readFile(std::string(GR_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json"));
        t["challenge_stage_db"] = shipped["challenge_stage_db"];
        loadTables(t);
        KVEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, this, [this](const std::any& d) {
            if (const auto* s = std::any_cast<std::string>(&d)) toasts.push_back(*s);
        });
    }
    // i is the position in the list and starts at 0, so stage 3 is row 2. A child of another class
    // gives null.
    static CustomStageRewardItem* row(PanelChallengeStageReward* p, int i) {
        return dynamic_cast<CustomStageRewardItem*>(p->listReward->getChildAt(i));
    }
};

TEST_F(StageRewards, EveryRegularStageIsListedNamedPastTenAndLockedRowsToastTheirNumber) {
    auto* p = open<PanelChallengeStageReward>();
    ASSERT_TRUE(p && p->listReward);
    ASSERT_EQ(p->listReward->numItems(), 12) << "no bonus rows";
    const char* names[] = {"第一关", "第二关", "第三关", "第四关", "第五关", "第六关",
                           "第七关", "第八关", "第九关", "第十关", "第十一关", "第十二关"};
    for (int i = 0; i < 12; ++i) {
        auto* r = row(p, i);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->stageId, i + 1);
        EXPECT_EQ(r->labelStage->text(), names[i]);
        EXPECT_EQ(r->buttonNoReceive->title(), names[i]);
        EXPECT_EQ(r->btnStateCtrl->selectedIndex(), 0);
    }
    row(p, 3)->on_click_buttonNoReceive();
    EXPECT_EQ(toasts.back(), "请先通过4关~");
    // The shipped stages end at twelve, so the names for full tens and for tens with a unit are
    // checked on the function directly.
    EXPECT_EQ(CustomStageRewardItem::numeral(20), "二十");
    EXPECT_EQ(CustomStageRewardItem::numeral(23), "二十三");
}

TEST_F(StageRewards, APassedStageIsClaimedOnceThroughTheRewardDialog) {
    // The stage is set before passStage(), which takes no argument and records the current stage
    // as passed.
    mgrChallengeGame::curStageId = "3";
    mgrChallengeGame::curShowStageId = 3;
    mgrChallengeGame::passStage();
    auto* p = open<PanelChallengeStageReward>();
    ASSERT_TRUE(p);
    auto* r = row(p, 2);
    ASSERT_EQ(r->btnStateCtrl->selectedIndex(), 1);
    const auto* stage = db::get_challenge_stage_db(3);
    setAmount("4", 0);
    r->on_click_buttonCanReceive();
    step(60);
    auto* got = Director::findPanel<PanelChallengeGotItem>();
    ASSERT_TRUE(got);
    // One coin entry plus one entry for each piece in the stage's row.
    EXPECT_EQ(got->ctx.rewardList.size(), 1 + stage->equipRewardArr.size());
    EXPECT_EQ(mgrChallengeGame::getStageRewardState(3), 1) << "nothing changes before the player takes it";
    got->on_click_buttonOk();
    EXPECT_EQ(amount("4"), stage->coinRewardCount);
    EXPECT_EQ(mgrChallengeGame::getStageRewardState(3), 2);
    step(40);
    // The row is fetched again instead of using r, since the list may have been refilled after the
    // claim.
    EXPECT_EQ(row(p, 2)->btnStateCtrl->selectedIndex(), 2);
    row(p, 2)->on_click_buttonReceived();
    EXPECT_EQ(toasts.back(), "已经领取过奖励了哦~");
}

}  // namespace
