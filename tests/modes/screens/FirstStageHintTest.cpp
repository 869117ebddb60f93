// The first stage's hint, shown through the game's own dialog service: it pauses the run, offers only
// "yes", and its yes lets the run go on.
#include "ScreensFixture.h"
#include "app/GameWiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "modes/normal/GamePlayerParent.h"
#include "ui/common/PanelDialog.h"
#include "ui/common/mgrGuide.h"

namespace {

class FirstStageHint : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        GameWiring::connect();  // the dialog service the run's hint goes through
        mgrGuide::reset();
        mgrGuide::forceFinishGuide(PanelGame::kGuidePower);
        noStartOffers();
        db::rixa_db::b_first_stage_guide_hit = 1;
        setAmount("3", 10);
    }
    void TearDown() override {
        mgrGuide::reset();
        ScreensFixture::TearDown();
    }
    static float carrierZ() {
        auto carriers = engine::Scene::instance().findComponents<GamePlayerParent>();
        return carriers.empty() ? 0 : carriers[0]->object()->position().z;
    }
    // Runs until the hint's dialog is up (at most 20 s).
    PanelDialog* untilHint() {
        for (int i = 0; i < 20 * 60 && !Director::findPanel<PanelDialog>(); ++i) step();
        return waitPanel<PanelDialog>();
    }
};

TEST_F(FirstStageHint, TheHintOffersOnlyYesAndItsYesResumesTheRun) {
    mgrGame::curStageId = "1";
    PanelGame* g = openGame();
    tap(g->nodeTouchArea);
    ASSERT_TRUE(mgrGame::bStart);
    PanelDialog* d = untilHint();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(mgrGame::bPause);
    EXPECT_EQ(d->text_desc->text(), GamePlayerParent::kFirstStageHint);
    ASSERT_NE(d->button_yes, nullptr);
    EXPECT_TRUE(d->button_yes->visible());
    EXPECT_FALSE(d->button_no && d->button_no->visible());
    // Paused: the carrier holds still.
    float held = carrierZ();
    EXPECT_LT(held, -28);
    runFor(1);
    EXPECT_FLOAT_EQ(carrierZ(), held);

    tap(d->button_yes);
    step(30);  // the close animation
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
    EXPECT_FALSE(mgrGame::bPause);
    runFor(1);
    EXPECT_LT(carrierZ(), held - 1);  // running again
    EXPECT_TRUE(mgrGame::bStart);
    EXPECT_EQ(bus.count("GAME_OVER"), 0);
    // Once seen, the hint stays away for good.
    EXPECT_TRUE(mgrGame::bGuideFirstStage);
}

}  // namespace
