// The game screen's tutorial step on stage 2, what refills its upgrade buttons, and the pillars it
// tracks once their caps arrive.
#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/normal/GameObstacleHit.h"
#include "ui/common/mgrGuide.h"

namespace {

class GameTutorial : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        mgrGuide::reset();
        noStartOffers();
    }
    void TearDown() override {
        mgrGuide::reset();
        ScreensFixture::TearDown();
    }
};

TEST_F(GameTutorial, StageTwoPointsAtThePowerButtonWhosePressUpgradesForFreeAndEndsTheStep) {
    mgrGame::curStageId = "2";
    setAmount("2", 0);  // no coins: only the tutorial's press can upgrade
    int level = amount("10");
    bus.listen("MSG_GUIDE_EVENT");
    PanelGame* g = openGame();
    ASSERT_TRUE(mgrGuide::isGuiding());
    EXPECT_EQ(mgrGuide::curExecutingGuideId.value_or(""), PanelGame::kGuidePower);
    EXPECT_EQ(mgrGuide::bindedGuideNode[PanelGame::kGuideNodePower].get(), g->buttonPowerUpgrade);
    tap(g->buttonPowerUpgrade);
    step(2);
    EXPECT_EQ(amount("10"), level + 1);
    EXPECT_EQ(amount("2"), 0);
    // The step hears that its button was pressed.
    auto said = bus.values<std::string>("MSG_GUIDE_EVENT");
    EXPECT_NE(std::find(said.begin(), said.end(), PanelGame::kGuideClickPower), said.end());
    // Any other stage starts no step.
    mgrGuide::reset();
    mgrGame::curStageId = "3";
    g->enterStage();
    EXPECT_FALSE(mgrGuide::isGuiding());
}

TEST_F(GameTutorial, OnlyCoinsAndTheTwoLevelsRefillTheUpgradeButtons) {
    mgrGuide::forceFinishGuide(PanelGame::kGuidePower);
    PanelGame* g = openGame();
    ASSERT_NE(g->labelBtnPowerCost, nullptr);
    g->labelBtnPowerCost->setText("stale");
    setAmount("3", amount("3") + 1);  // energy
    EXPECT_EQ(g->labelBtnPowerCost->text(), "stale");
    setAmount("2", amount("2") + 1);  // coins
    EXPECT_NE(g->labelBtnPowerCost->text(), "stale");
    g->labelBtnPowerCost->setText("stale");
    setAmount("10", amount("10") + 1);  // the power level
    EXPECT_NE(g->labelBtnPowerCost->text(), "stale");
}

TEST_F(GameTutorial, APillarWhoseCapArrivedIsTrackedForCulling) {
    mgrGuide::forceFinishGuide(PanelGame::kGuidePower);
    PanelGame* g = openGame();
    size_t before = g->pillars().size();
    engine::SceneObject* o = engine::Scene::instance().createObject("pillar");
    auto* p = o->addComponent<GameObstacleHit>();
    KVEventDispatcher::DispatchEventImm(MSG::MSG_OBSTACLEHIT_LOADED, engine::WeakRef<GameObstacleHit>(p));
    ASSERT_EQ(g->pillars().size(), before + 1);
    EXPECT_EQ(g->pillars().back().get(), p);
    // One destroyed before its event is delivered is not tracked.
    engine::WeakRef<GameObstacleHit> gone(p);
    o->destroyImmediate();
    KVEventDispatcher::DispatchEventImm(MSG::MSG_OBSTACLEHIT_LOADED, gone);
    EXPECT_EQ(g->pillars().size(), before + 1);
    // A bonus stage's pillar says the same when its cap arrives: not one of this screen's.
    engine::SceneObject* b = engine::Scene::instance().createObject("bonusPillar");
    auto* bonus = b->addComponent<GameObstacleHitChallengeEasterEgg>();
    KVEventDispatcher::DispatchEventImm(MSG::MSG_OBSTACLEHIT_LOADED,
                                        engine::WeakRef<GameObstacleHitChallengeEasterEgg>(bonus));
    EXPECT_EQ(g->pillars().size(), before + 1);
}

}  // namespace
