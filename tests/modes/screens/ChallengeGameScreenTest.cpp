// The challenge run screen's stand-ins on the committed challenge templates: the run starts once its
// first segment is in place (weapon 1 at its first level, no energy), the first game over of a run opens
// one yes-only dialog with the result, a win moves the saved stage on, and yes loads the next stage.
#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/IEventHander.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/challenge/ChallengeMode.h"
#include "modes/challenge/PanelChallengeGame.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/GameEndData.h"
#include "ui/common/ModeLauncher.h"
#include "ui/common/PanelDialog.h"

namespace {

class ChallengeGameScreen : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        auto r = engine::ui::LayoutCompiler::compileFolder(GR_SOURCE_DIR "/assets/Game/fgui/challengeGame");
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_NE(engine::ui::Package::addPackage(r.bytes), nullptr);
        registerChallengeComponents();
        registerChallengeMode();
        mgrChallengeGame::resetForTests();
        db::rixa_db::b_first_stage_guide_hit = 0;
        bus.listen(MSG::GAME_START_CHALLENGE);
    }
    void TearDown() override {
        mgrChallengeGame::resetForTests();
        ScreensFixture::TearDown();
    }
    PanelChallengeGame* openRun() {
        EXPECT_TRUE(ModeLauncher::launch(ModeLauncher::CHALLENGE));
        EXPECT_TRUE(mgrChallengeGame::bChallenge);
        PanelChallengeGame* p = nullptr;
        for (int i = 0; i < 300 && !(p && p->bRunStarted); ++i) {
            p = Director::findPanel<PanelChallengeGame>();
            step();
        }
        step(2);  // the start event is queued
        return p;
    }
    PanelDialog* dialog() { return Director::findPanel<PanelDialog>(); }
};

TEST_F(ChallengeGameScreen, TheRunStartsFreeOnceItsFirstSegmentIsInPlace) {
    int energy = amount("5");
    PanelChallengeGame* g = openRun();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->bRunStarted);
    EXPECT_TRUE(mgrChallengeGame::bRunNodeLoaded);
    EXPECT_TRUE(mgrChallengeGame::bStart);
    EXPECT_FALSE(mgrChallengeGame::bPause);
    EXPECT_EQ(bus.count(MSG::GAME_START_CHALLENGE), 1);
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(1), 1);
    EXPECT_EQ(amount("5"), energy);
    ASSERT_NE(g->labelStage, nullptr);
    EXPECT_EQ(g->labelStage->text(), "1");
    // The nine challenge kinds are listed, and the hero found.
    EXPECT_EQ(g->props.kindCount(), 9u);
    EXPECT_NE(g->playerScript.get(), nullptr);
}

TEST_F(ChallengeGameScreen, TheFirstGameOverOfARunShowsOneResultAndAWinMovesTheStageOn) {
    PanelChallengeGame* g = openRun();
    ASSERT_NE(g, nullptr);
    int coins = amount("4");
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{false, true, 12, false});
    // A second game over of the same run (a revive path, say) changes nothing.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, 3, false});
    PanelDialog* d = waitPanel<PanelDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(mgrChallengeGame::curStageId, "2");
    ASSERT_NE(d->text_desc, nullptr);
    EXPECT_EQ(d->text_desc->text(), PanelChallengeGame::resultText(true, 12));
    EXPECT_FALSE(d->button_no && d->button_no->visible());
    tap(d->button_yes);
    for (int i = 0; i < 120 && dialog(); ++i) step();
    ASSERT_EQ(dialog(), nullptr);
    for (int i = 0; i < 300 && !(g->bRunStarted && g->labelStage->text() == "2"); ++i) step();
    EXPECT_EQ(amount("4"), coins + 12);
    EXPECT_EQ(g->labelStage->text(), "2");
    EXPECT_TRUE(g->bRunStarted);
    EXPECT_EQ(bus.count(MSG::GAME_START_CHALLENGE), 2);
    // A loss keeps the stage.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, 0, false});
    d = waitPanel<PanelDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text_desc->text(), PanelChallengeGame::resultText(false, 0));
    EXPECT_EQ(mgrChallengeGame::curStageId, "2");
}

}  // namespace
