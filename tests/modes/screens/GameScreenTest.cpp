#include <climits>

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transition.h"
#include "framework/assets/AssetsFixture.h"
#include "framework/data/db.h"
#include "framework/services/SdkStruct.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/CustomItemEnergy.h"
#include "modes/normal/CustomItemPower.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GameUpgrade.h"
#include "modes/normal/PanelGetGold.h"
#include "modes/normal/PanelLoseGame.h"
#include "modes/normal/PanelPrize.h"
#include "modes/normal/PanelStartTarget.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/ResultButtons.h"
#include "support/PackedContent.h"
#include "ui/common/mgrGuide.h"

namespace {

class GameScreen : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // No start offers unless a test asks for them.
        noStartOffers();
        db::rixa_db::b_alert_energy_infinite = 0;
        bus.listen("GAME_START");
        bus.listen("GAME_NEXT");
        bus.listen("GAME_RESTART");
    }
    GameEndData win(int coins) { return GameEndData{false, true, coins, false}; }
    GameEndData loss(int coins) { return GameEndData{true, false, coins, false}; }
    void startRun(PanelGame* g) {
        tap(g->nodeTouchArea);
        ASSERT_TRUE(mgrGame::bStart);
    }
};

TEST_F(GameScreen, AStartPaysTwoEnergyOnceAndNothingWhileUnlimited) {
    setAmount("3", 5);
    PanelGame* g = openGame();
    startRun(g);
    EXPECT_EQ(amount("3"), 3);
    EXPECT_EQ(bus.count("GAME_START"), 1);
    tap(g->nodeTouchArea);  // a run is on: ignored
    EXPECT_EQ(amount("3"), 3);
    EXPECT_EQ(bus.count("GAME_START"), 1);

    mgrGame::bStart = false;
    mgrGame::bEnergyInfinite = true;
    g->changeVisible(true);
    tap(g->nodeTouchArea);
    EXPECT_EQ(amount("3"), 3);
    EXPECT_EQ(bus.count("GAME_START"), 2);
}

TEST_F(GameScreen, TooLittleEnergyOnlyToasts) {
    struct Case {
        int energy;
        int after;
        bool started;
    } cases[] = {{1, 1, false}, {2, 0, true}};
    PanelGame* g = openGame();
    for (const auto& c : cases) {
        mgrGame::bStart = false;
        g->changeVisible(true);
        setAmount("3", c.energy);
        toasts.clear();
        tap(g->nodeTouchArea);
        EXPECT_EQ(amount("3"), c.after) << c.energy;
        EXPECT_EQ(mgrGame::bStart, c.started) << c.energy;
        EXPECT_EQ(!toasts.empty() && toasts[0] == "体力不足2点", !c.started) << c.energy;
    }
}

TEST_F(GameScreen, OneRunGivesOneResult) {
    setAmount("3", 10);
    PanelGame* g = openGame();
    startRun(g);
    int show = mgrGame::curShowStageId;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, loss(3));
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, win(9));  // the same run, later
    step(30);
    EXPECT_NE(Director::findPanel<PanelLoseGame>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelGetGold>(), nullptr);
    EXPECT_EQ(mgrGame::curShowStageId, show);
}

TEST_F(GameScreen, TheWinPanelPaysCoinsPlusPassRewardTimesTheSlotOnce) {
    mgrGame::playedStageId = "1";
    int reward = db::get_stage_db("1")->passRewardCount;
    struct Case {
        float needle;
        bool ad;
        int multiplier;
    } cases[] = {{-10, true, 2}, {0, true, 4}, {-10, false, 1}};
    for (const auto& c : cases) {
        bus.events.clear();
        PanelGetGold* p = Director::openPanel<PanelGetGold>(std::any(37));
        p = waitPanel<PanelGetGold>();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->wheelTransition(), nullptr);
        p->wheelTransition()->setPaused(true);
        p->nodeWheelHand->setRotation(c.needle);
        step();
        if (c.ad) {
            EXPECT_EQ(p->labelAd->text(), std::to_string(c.multiplier * (37 + reward)));
            KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC,
                                                AdvUserData{"suc_result_multiple", "", false});
        }
        p->on_click_buttonClose();  // after the advertisement: pays nothing more
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"other", "", false});
        EXPECT_EQ(bus.values<int>("GAME_NEXT"), std::vector<int>{c.multiplier * (37 + reward)}) << c.needle;
        step(30);
    }
}

TEST_F(GameScreen, BStagesNeedTheSwitchAndTheListAndARow) {
    std::string idB = db::get_stage_b_db_map()->begin()->first;
    int n = std::stoi(idB);
    struct Case {
        int sw;
        std::vector<int> list;
        bool b;
    } cases[] = {{1, {n}, true}, {0, {n}, false}, {1, {n + 1000}, false}};
    for (const auto& c : cases) {
        db::rixa_db::b_stage_b = c.sw;
        db::rixa_db::stage_b_switchs = c.list;
        auto row = PanelGame::chooseStageRow(idB);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->bStageB, c.b) << c.sw;
        EXPECT_EQ(row->prefab, c.b ? db::get_stage_b_db(idB)->prefab : db::get_stage_db(idB)->prefab);
    }
    db::rixa_db::b_stage_b = 1;
    db::rixa_db::stage_b_switchs = {9999};
    EXPECT_FALSE(PanelGame::chooseStageRow("9999").has_value());  // no row at all
}

TEST_F(GameScreen, WheelSlotsFollowTheNeedle) {
    struct Case {
        float r;
        int slot;
    } cases[] = {{-25, 1}, {-24.9f, 2}, {-16, 2}, {-10, 3}, {7, 4}, {16.5f, 6}, {16, 5}, {24.9f, 6}, {25, 7}};
    for (const auto& c : cases) EXPECT_EQ(ResultButtons::slotForRotation(c.r), c.slot) << c.r;
}

TEST_F(GameScreen, LoseRetryCreditsTheRunsCoinsAndReentersTheStage) {
    setAmount("3", 10);
    setAmount("2", 100);
    PanelGame* g = openGame();
    startRun(g);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, loss(42));
    PanelLoseGame* lose = waitPanel<PanelLoseGame>();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->labelCoin->text(), "42");
    tap(lose->buttonRetry);
    tap(lose->buttonRetry);
    EXPECT_EQ(bus.values<int>("GAME_RESTART"), std::vector<int>{42});
    EXPECT_EQ(amount("2"), 142);
    for (int i = 0; i < 30 && mgrGame::bStart; ++i) step();
    EXPECT_FALSE(mgrGame::bStart);  // the stage is back, ready for a start
    EXPECT_EQ(mgrGame::curStageId, "1");
}

TEST_F(GameScreen, HudCountersFollowTheirItems) {
    setAmount("2", 10);
    setAmount("3", 4);
    PanelGame* g = openGame();
    EXPECT_EQ(g->comItemCoin->labelNum->text(), "10");
    EXPECT_EQ(g->comItemEnergy->labelNum->text(), "4");
    items->addItem("2", 5, -1);
    items->subItem("3", 1, -1);
    EXPECT_EQ(g->comItemCoin->labelNum->text(), "15");
    EXPECT_EQ(g->comItemEnergy->labelNum->text(), "3");
    mgrGame::bEnergyInfinite = true;
    step(61);
    EXPECT_EQ(g->comItemEnergy->labelNum->text(), "∞");
    items->addItem("10", 1, 7);
    EXPECT_EQ(g->comItemPower->labelNum->text(), "威力:" + std::to_string(NormalRun::basePower()));
}

// The first gain of a run rolls the power counter up from the power it shows, never through the
// placeholder the stage entry wrote; so does a change shown without icons.
TEST_F(GameScreen, ThePowerCounterRollsUpFromWhatItShows) {
    setAmount("10", 3);
    PanelGame* g = openGame();
    int base = NormalRun::basePower();
    ASSERT_GT(base, 2);
    struct Case {
        const char* name;
        bool atOnce;
    };
    for (const Case& c : {Case{"a gain with icons", false}, Case{"a change at once", true}}) {
        g->comItemPower->setAmount(-1);  // as a stage entry does
        ASSERT_EQ(g->comItemPower->labelNum->text(), "威力:" + std::to_string(base));
        GamePlayerAddPowerData d{base + 12, 12, glm::vec3(0), nullptr, c.atOnce};
        KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE, d);
        int last = base;
        for (int f = 0; f < 90; ++f) {
            step();
            std::string t = g->comItemPower->labelNum->text();
            ASSERT_EQ(t.rfind("威力:", 0), 0u) << t;
            int shown = std::stoi(t.substr(std::string("威力:").size()));
            EXPECT_GE(shown, last) << c.name << " frame " << f;
            last = shown;
        }
        EXPECT_EQ(last, base + 12) << c.name;
    }
}

// The underworld's announcement shows and goes as a word does: it would hide the underworld's pillars.
TEST_F(GameScreen, TheUnderworldBannerLeaves) {
    // The shipped banner, packed as the game loads it, behind the background loader.
    const std::string key = "Assets/Artist/effect/prefab/fx_word_cldf.prefab";
    auto shipped = support::packedTemplate(key);
    ASSERT_FALSE(shipped.is_null());
    std::string dir;
    support::addShipped("game");  // the game screen's package, before its own copy replaces the content
    ASSERT_FALSE(HasFatalFailure());
    AssetsFixture::resetAll();
    ASSERT_TRUE(AssetsFixture::servePacked({{key, shipped.dump()}}, "gr_cldf", dir));
    PanelGame* g = openGame();
    ASSERT_NE(g->graphEffCLDF, nullptr);
    KVEventDispatcher::DispatchEventImm(MSG::MSG_CAN_ENTER_DI_FU_STAGE);
    for (int f = 0; f < 30 && !g->graphEffCLDF->nativeSceneObject(); ++f) step();
    engine::WeakRef<engine::SceneObject> banner(g->graphEffCLDF->nativeSceneObject());
    ASSERT_TRUE(banner) << "the shipped banner shows";
    runFor(1.0);
    EXPECT_TRUE(banner);
    runFor(0.5);
    EXPECT_FALSE(banner);
    EXPECT_EQ(g->graphEffCLDF->nativeSceneObject(), nullptr);
    AssetsFixture::resetAll();
    engine::BundleLoader::setContentRoot("");
    std::filesystem::remove_all(dir);
}

TEST_F(GameScreen, UpgradesStopAtTheEndOfTheirTables) {
    setAmount("2", 1000000);
    int powerRows = static_cast<int>(db::get_bullet_power_db_map()->size());
    int rateRows = static_cast<int>(db::get_bullet_rate_base_db_map()->size());
    setAmount("10", powerRows);
    setAmount("11", rateRows);
    int coins = amount("2");
    EXPECT_FALSE(GameUpgrade::upgradePower(false));
    EXPECT_FALSE(GameUpgrade::upgradePower(true));
    EXPECT_FALSE(GameUpgrade::upgradeRate(false));
    EXPECT_EQ(amount("10"), powerRows);
    EXPECT_EQ(amount("11"), rateRows);
    EXPECT_EQ(amount("2"), coins);

    setAmount("10", powerRows - 1);
    GameUpgrade::Offer o = GameUpgrade::powerOffer();
    ASSERT_TRUE(o.available);
    EXPECT_TRUE(GameUpgrade::upgradePower(false));
    EXPECT_EQ(amount("2"), coins - o.cost);
    setAmount("2", 0);
    setAmount("11", 1);
    toasts.clear();
    EXPECT_FALSE(GameUpgrade::upgradeRate(false));
    EXPECT_EQ(amount("11"), 1);
}

// Levels and coins saved at the 32-bit limit saturate: no level above it, no wrapped coin sum.
TEST_F(GameScreen, CountersAtTheLimitSaturate) {
    setAmount("2", INT_MAX);
    setAmount("10", INT_MAX);
    setAmount("11", INT_MAX);
    EXPECT_FALSE(GameUpgrade::powerOffer().available);
    EXPECT_FALSE(GameUpgrade::rateOffer().available);
    EXPECT_FALSE(GameUpgrade::upgradePower(true));
    EXPECT_FALSE(GameUpgrade::upgradeRate(true));
    EXPECT_EQ(amount("10"), INT_MAX);
    setAmount("2", INT_MAX - 3);
    PanelGame* g = openGame();
    KVEventDispatcher::DispatchEventImm("GAME_RESTART", std::any(10));
    step(120);
    EXPECT_EQ(amount("2"), INT_MAX);
    EXPECT_EQ(g->comItemCoin->labelNum->text(), std::to_string(INT_MAX));
}

TEST_F(GameScreen, TheStartDialogTakesEnergyUnlessUnlimitedAndStarts) {
    struct Case {
        bool unlimited;
        int after;
    } cases[] = {{false, 3}, {true, 5}};
    for (const auto& c : cases) {
        setAmount("3", 5);
        mgrGame::bEnergyInfinite = c.unlimited;
        bus.events.clear();
        Director::openPanel<PanelStartTarget>();
        PanelStartTarget* p = waitPanel<PanelStartTarget>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->groupEnergyCost->visible(), !c.unlimited);
        EXPECT_EQ(p->labelTarget->text(), std::to_string(db::get_stage_db("1")->enemyScore));
        tap(p->buttonOk);
        EXPECT_EQ(amount("3"), c.after);
        EXPECT_EQ(bus.count("GAME_START"), 1);
        step(30);
    }
}

// The stage played from the game screen: start, run to the win panel, collect, next stage.
TEST_F(GameScreen, AStagePlaysFromTheGameScreenToTheWinPanelAndOnToTheNext) {
    // The second stage's power tutorial would hold the screen instead (GameTutorialTest shows it).
    mgrGuide::forceFinishGuide(PanelGame::kGuidePower);
    setAmount("3", 10);
    setAmount("2", 0);
    PanelGame* g = openGame();
    EXPECT_EQ(g->labelStage->text(), "第1关");
    engine::SceneObject* first = g->runSceneRef.get();
    ASSERT_NE(first, nullptr);
    startRun(g);
    for (int i = 0; i < 120 * 60 && bus.count("GAME_OVER") == 0; ++i) step();
    ASSERT_EQ(bus.count("GAME_OVER"), 1);
    ASSERT_TRUE(gameOvers()[0].bWin);
    int runCoins = gameOvers()[0].gotCoin;
    PanelGetGold* winPanel = waitPanel<PanelGetGold>();
    ASSERT_NE(winPanel, nullptr);
    EXPECT_EQ(mgrGame::curShowStageId, 2);
    EXPECT_EQ(mgrGame::curStageId, "2");
    int pay = runCoins + db::get_stage_db("1")->passRewardCount;
    EXPECT_EQ(winPanel->labelClose->text(), std::to_string(pay));
    tap(winPanel->buttonClose);
    EXPECT_EQ(bus.values<int>("GAME_NEXT"), std::vector<int>{pay});
    EXPECT_EQ(amount("2"), pay);
    for (int i = 0; i < 60 && g->runSceneRef.get() == first; ++i) step();
    EXPECT_NE(g->runSceneRef.get(), nullptr);
    EXPECT_FALSE(mgrGame::bStart);
    EXPECT_EQ(g->labelStage->text(), "第2关");
    // The lucky boxes follow a won stage: the free ones open, then the panel may be left.
    PanelPrize* prize = waitPanel<PanelPrize>();
    ASSERT_NE(prize, nullptr);
    EXPECT_FALSE(prize->buttonOk->visible());
    for (int i = 1; i <= 9 && prize->freeCount > 0; ++i) tap(prize->buttonPrize[i - 1]);
    EXPECT_GT(amount("2"), pay);
    tap(prize->buttonOk);
    step(30);  // the close animations
    EXPECT_EQ(Director::findPanel<PanelGetGold>(), nullptr);
    startRun(g);
    step(60);
    EXPECT_EQ(bus.count("GAME_START"), 2);
    EXPECT_EQ(amount("3"), 6);
}

}  // namespace
