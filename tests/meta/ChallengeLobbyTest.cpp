// The challenge lobby over the shipped package: stage choice and sweep, the equipment red point, the
// template rule, the start's codes, the game-over routes, the bonus and arena rules, on small tables
// and templates served from code.
#include <algorithm>

#include "engine/prefab/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/rixa_db.h"
#include "framework/services/FakeSdkBackend.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/KVSdkMiddleware.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/ChallengeDailyScreens.h"
#include "meta/challenge/CustomItemStageRoleLevel.h"
#include "meta/challenge/PanelChallengeGame.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "meta/challenge/PanelChallengeRevive.h"
#include "meta/challenge/PanelChallengeReward.h"
#include "meta/challenge/PanelChallengeRightWrongWay.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameDropEquipChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddRoleLevelPointData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/ScenePool.h"
#include "modes/vedidov/GameFollowerVedIdovWeaponChallenge.h"
#include "modes/vedidov/VedIdovComponents.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "support/PackedContent.h"
#include "ui/common/IconAnim.h"
#include "ui/common/PanelWait.h"

namespace {

using R = ChallengeGameOverRoute;

// The fixture keeps the game's static state (chosen stage, amounts, template source) under the
// test's control. A test sets amounts and advertisements first, calls lobby(), then drives the
// panel by its methods or by dispatched messages and reads the result from the panel, the managers
// or the fake SDK.
struct ChallengeLobby : ScreenFixture {
    // Template keys in the order the source was asked for them. A test can clear the list and
    // later count a key to prove that a template was not requested.
    std::vector<std::string> loads;
    bool holdLoads = false;
    std::vector<std::function<void()>> held;

    // The order matters: the base set-up first, then the tables, the template source and the
    // progress, since a lobby opened by a test reads all of them.
    void SetUp() override {
        ScreenFixture::SetUp();
        Json t = screenTables();
        // The prefab is named after the row's id, so a template's name tells which row was picked.
        // The reward is 7 times the id for the same reason: row 2 gives 14 and row 3 gives 21. The
        // ids must be numeric, as stoi throws on other text.
        for (auto& [id, row] : t["challenge_stage_db"].items()) {
            row["prefab"] = "stage" + id;
            row["bossId"] = 101;
            row["saoDangCoinArr"] = {10, 11};
            row["saoDangEquipArr"] = {2, 3};
            row["passRewardCount"] = 7 * std::stoi(id);
        }
        // Only stage 2 gets a variant row. It differs from the base row in both prefab and boss,
        // so a test can see from either field which one was used.
        t["challenge_stage_b_db"] = {{"2", {{"id", "2"}, {"prefab", "stage2b"}, {"bossId", 102}}}};
        t["challenge_mao_shan_stage_db"] = {{"2001", {{"id", "2001"}, {"prefab", "arena2001"}}}};
        t["challenge_hit_item_db"] = {{"101", {{"id", "101"}, {"prefab", "boss101"}, {"hubBossScale", 100}}},
                                      {"102", {{"id", "102"}, {"prefab", "boss102"}, {"hubBossScale", 100}}}};
        loadTables(t);
        // The source writes to this fixture's list, so it must not outlive the fixture; TearDown
        // takes it out. The builder holds its own copy of the key because it may run after the
        // request has returned.
        RunAssets::setSource([this](const std::string& key) -> RunAssets::TemplatePtr {
            loads.push_back(key);
            return RunAssets::fromBuilder(key, [key](engine::SceneObject* parent) {
                // A stage stands on something: an empty template is refused.
                engine::SceneObject* o = engine::Scene::instance().createObject(key, parent);
                engine::Scene::instance().createObject("ground", o);
                return o;
            });
        });
        // With 3 as the last stage that can be shown and 2 as the saved one, a test can step both
        // up and down from the opening position.
        mgrChallengeGame::curShowStageId = 3;
        mgrChallengeGame::setStageId("2");
        // Item 5 is the energy. 30 is plenty for a start, which takes 4.
        setAmount("5", 30);
    }
    // The source and the panel's hooks are static and would carry over into the next test, so both
    // are reset before the base class tears down.
    void TearDown() override {
        RunAssets::setSource(nullptr);
        PanelChallengeMain::resetHooks();
        ScreenFixture::TearDown();
    }
    // Opens the lobby and runs three frames, enough for the saved stage's template to arrive from
    // the source above. Tests check the pointer before they use it.
    PanelChallengeMain* lobby() {
        auto* p = open<PanelChallengeMain>();
        step(3);
        return p;
    }
    // A null node counts as not shown. A negative check therefore says nothing about whether the
    // node exists; where that matters, assert the pointer first.
    static bool shown(engine::ui::Node* n) { return n && n->visible(); }
    // Adds a piece and wears it at once. The dictionary is keyed by the new piece's own id as
    // text, not by its table id, and the lookup relies on addEquip having just entered it.
    static void equip(int slot, int equipId) {
        int id = mgrEquip::addEquip(equipId, 1);
        mgrEquip::equipToRole(slot, *mgrEquip::getEquipLevelDict().find(std::to_string(id)));
    }
    // The stage names reported as started.
    static std::vector<std::string> stageStarts() {
        // Different events are posted under the same name, told apart by the first element of
        // their data array; the second element is the stage name. The array check comes first
        // because the index makes sense only on an array.
        std::vector<std::string> out;
        for (const auto& m :
             static_cast<FakeSdkBackend&>(KVSdkMiddleware::sdkBridge()).sentNamed("/c/postTallyhub"))
            if (m["data"].is_array() && m["data"][0] == "levelStart") out.push_back(m["data"][1]);
        return out;
    }
};

// A variant is taken when three things hold together: the switch is 1, the stage is in the list,
// and the variant table has a row for it. The cases drop one condition at a time.
TEST_F(ChallengeLobby, TheTemplateRuleTakesTheVariantOnlyWithItsRow) {
    db::rixa_db::b_challenge_stage_b = 1;
    db::rixa_db::challenge_stage_b_switchs = {1, 2};
    struct Case {
        const char* id;
        const char* prefab;
        int boss;
        bool variant;
    };
    for (Case c : {Case{"2", "stage2b", 102, true},           // listed with a row
                   Case{"1", "stage1", 101, false},           // listed without a row: its own
                   Case{"3", "stage3", 101, false},           // not listed
                   Case{"1001", "stage1001", 101, false}}) {  // a bonus row never takes a variant
        // The row is asserted before the other fields, since a null row is how chooseStage says
        // that it found no such stage.
        ChallengeStageChoice s = PanelChallengeMain::chooseStage(c.id);
        ASSERT_NE(s.row, nullptr) << c.id;
        EXPECT_EQ(s.prefab, c.prefab) << c.id;
        EXPECT_EQ(s.bossId, c.boss) << c.id;
        EXPECT_EQ(s.variant, c.variant) << c.id;
    }
    EXPECT_EQ(PanelChallengeMain::chooseStage("99").row, nullptr);
    // Stage 2 is still listed and still has its variant row, so falling back to "stage2" shows
    // that the main switch outranks both.
    db::rixa_db::b_challenge_stage_b = 0;
    EXPECT_EQ(PanelChallengeMain::chooseStage("2").prefab, "stage2");
}

// gameOverRoute is a static function of the facts alone, so this test needs no open lobby and
// covers the order of the rules by a table.
TEST_F(ChallengeLobby, GameOverRoutes) {
    struct Case {
        ChallengeGameOverFacts f;
        R route;
    };
    // Builds the facts of a lost run and leaves bWin at its default. The arguments are positional,
    // with three counts in a row: free revives this run, videos today, blessings today.
    auto facts = [](bool noRevive, bool arena, bool cloth, int freeRevives, int videos, int bless, bool ad) {
        ChallengeGameOverFacts f;
        f.bNoRevive = noRevive;
        f.bArena = arena;
        f.reviveCloth = cloth;
        f.freeReviveCount = freeRevives;
        f.videosToday = videos;
        f.blessReviveCount = bless;
        f.reviveAdActive = ad;
        return f;
    };
    ChallengeGameOverFacts win;
    win.bWin = true;
    // The cloth is good for one revive: with 0 free revives it is taken, with 1 it is not. The
    // blessing then needs 10 videos today and no blessing used, so 9 videos or 1 blessing leads to
    // the offer. Having given up beats both. In the arena neither the cloth nor the blessing
    // counts, even with 10 videos. The offer itself needs an active advertisement; without one the
    // run is lost.
    for (const Case& c :
         {Case{win, R::Win}, Case{facts(false, false, true, 0, 0, 0, true), R::ClothRevive},
          Case{facts(false, false, true, 1, 10, 0, true), R::BlessRevive},   // cloth used this run
          Case{facts(false, false, false, 0, 9, 0, true), R::ReviveOffer},   // 9 videos
          Case{facts(false, false, false, 0, 10, 1, true), R::ReviveOffer},  // blessing used today
          Case{facts(true, false, true, 0, 10, 0, true), R::Lose},           // gave up
          Case{facts(false, true, true, 0, 10, 0, true), R::ReviveOffer},    // the arena
          Case{facts(false, true, true, 0, 10, 0, false), R::Lose},
          Case{facts(false, false, false, 0, 0, 0, false), R::Lose}})
        EXPECT_EQ(PanelChallengeMain::gameOverRoute(c.f), c.route);
}

TEST_F(ChallengeLobby, StageChoiceStopsAtTheEndsAndTheSweepShowsForPassedStages) {
    // Item 20 is the number of sweeps left. It is set before the lobby opens so that the first
    // refresh already shows it.
    setAmount("20", 2);
    auto* p = lobby();
    ASSERT_TRUE(p && p->buttonSaoDangAd && p->labelStage);
    EXPECT_EQ(p->curSelectStageId, 2);
    EXPECT_EQ(p->labelStage->text(), "2");
    // No advertisement table here: the sweep's video is inactive, so the button stays hidden; its label
    // still counts the sweeps left.
    EXPECT_FALSE(shown(p->buttonSaoDangAd));
    EXPECT_EQ(static_cast<engine::ui::Text*>(p->buttonSaoDangAd->getChild("labelAmount"))->text(),
              "剩余扫荡次数：2");
    // A step up changes the saved stage at once; the frames let the new template come and the
    // label follow.
    p->doSeclectStage(true);
    step(3);
    EXPECT_EQ(mgrChallengeGame::curStageId, "3");
    EXPECT_EQ(p->labelStage->text(), "3");
    EXPECT_FALSE(shown(p->buttonSaoDangAd)) << "the unlocked stage is not swept";
    // Stage 3 is the last one that can be shown, so another step up changes nothing.
    p->doSeclectStage(true);
    EXPECT_EQ(mgrChallengeGame::curStageId, "3");
    // Three steps down from 3 would reach 0. The choice has to stop at the first stage instead: 3,
    // 2, 1, 1.
    for (int i = 0; i < 3; ++i) p->doSeclectStage(false);
    step(3);
    EXPECT_EQ(mgrChallengeGame::curStageId, "1");
    setAmount("20", 0);
    p->refreshSaoDangBtn();
    EXPECT_FALSE(shown(p->buttonSaoDangAd)) << "no sweeps left";
}

TEST_F(ChallengeLobby, AnOpeningReportsTheSweepShownOnceAndItsCountStandsClearOfTheTabBar) {
    setAmount("20", 2);
    // The advertisement is made active before the lobby opens, so that the opening itself shows
    // the button and reports it.
    activeVideo("sao_dang_stage_challenge");
    auto* p = lobby();
    ASSERT_TRUE(p && p->buttonSaoDangAd && p->comBtmBtns);
    ASSERT_TRUE(shown(p->buttonSaoDangAd)) << "stage 2 is passed: the sweep shows";
    // Counts posts of the sweep's own video point only. If a refresh reported the button again
    // while it was already shown, the count would go above 1.
    int reports = 0;
    for (const auto& m :
         static_cast<FakeSdkBackend&>(KVSdkMiddleware::sdkBridge()).sentNamed("/c/postTallyhub"))
        if (m["data"].is_array() && m["data"][0] == "videoPointEvent" &&
            m["data"][1] == "t_sao_dang_stage_challenge")
            ++reports;
    EXPECT_EQ(reports, 1);
    // The count under the button is read above the tab bar, not behind it.
    auto* label = p->buttonSaoDangAd->getChild("labelAmount");
    ASSERT_NE(label, nullptr);
    // Bounds are compared in global coordinates because the label and the bar sit under different
    // parents. With y growing downwards, the label's lower edge may touch the bar's upper edge but
    // not pass it.
    glm::vec2 mn, mx, barMn, barMx;
    label->globalBounds(mn, mx);
    p->comBtmBtns->globalBounds(barMn, barMx);
    EXPECT_LE(mx.y, barMn.y) << "label " << mn.y << ".." << mx.y << ", tab bar from " << barMn.y;
}

TEST_F(ChallengeLobby, TheArenaWeaponButtonShowsItsVideoFaceWhenTheWayIsChosen) {
    activeVideo(PanelChallengeMain::kAdGetGun);
    auto* p = lobby();
    ASSERT_TRUE(p && p->buttonVedIdovSelectGun);
    // Zero means that no squad is out, and then the button offers the video. A running countdown
    // would show the other face.
    mgrChallengeVedIdovGame::weaponCountDownTime = 0;
    // The dispatch runs its handlers before it returns, so the button can be checked without a
    // frame in between.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
    ASSERT_TRUE(shown(p->buttonVedIdovSelectGun));
    EXPECT_TRUE(shown(p->buttonVedIdovSelectGun->getChild("adBg")));
    EXPECT_FALSE(shown(p->buttonVedIdovSelectGun->getChild("normalBg")));
    EXPECT_FALSE(shown(p->buttonVedIdovSelectGun->getChild("labelCountDown"))) << "no countdown runs";
}

TEST_F(ChallengeLobby, MetaScreensOpenBehindTheWaitOverlay) {
    registerChallengeDailyScreens();
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    // The handlers are kept as member pointers so that one loop can press them all on the same
    // lobby; the name is there for the failure message.
    struct Case {
        const char* button;
        void (PanelChallengeMain::*click)();
    } cases[] = {{"shop", &PanelChallengeMain::on_click_buttonMainShop},
                 {"sign", &PanelChallengeMain::on_click_buttonSign},
                 {"stage reward", &PanelChallengeMain::on_click_buttonStageReward},
                 {"daily challenge", &PanelChallengeMain::on_click_buttonDailyChallenge}};
    // The overlay is asked for before the screen opens (here the screen's package is in place, so
    // it is taken down within the same call).
    Director::setWaitPanel<PanelWait>();
    // Collects the address of each opened panel in order. The listener sees messages of any
    // payload, and the pointer form of any_cast yields null instead of throwing when the payload
    // is not a string.
    std::vector<std::string> opened;
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_OPEN_PANEL, [&](const std::any& d) {
        if (const auto* url = std::any_cast<std::string>(&d)) opened.push_back(*url);
    });
    for (const Case& c : cases) {
        // Cleared for each button, so that the front entry is the first panel this click opened.
        // It has to be the overlay, with the screen itself after it.
        opened.clear();
        (p->*c.click)();
        step(60);
        ASSERT_FALSE(opened.empty()) << c.button;
        EXPECT_EQ(opened.front(), "ui://load/PanelWait") << c.button << " opens without the wait overlay";
        EXPECT_FALSE(Director::isWaiting()) << c.button << ": the overlay stays";
    }
    // The listener refers to the local list, so it has to be removed before the list goes out of
    // scope.
    KVEventDispatcher::RemoveCommonEvent();
}

// A sweep runs in two halves: doSaoDang checks the energy and asks for the video, and the reply
// message grants the reward. The reply carries the stage id, so the two halves are tested
// separately by dispatching replies by hand.
TEST_F(ChallengeLobby, TheSweepTakesEnergyOnceTheVideoIsAskedAndAReplyWithoutAStageGrantsNothing) {
    setAmount("20", 2);
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    // The video cannot be asked for (no advertisement table): the energy stays.
    p->doSaoDang();
    EXPECT_EQ(amount("5"), 30);
    // A reply for this advertisement whose stage "77" is not found must open no reward screen and
    // leave the count of sweeps as it was.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC,
                                        AdvUserData{"sao_dang_stage_challenge", "77", false});
    step(5);
    EXPECT_EQ(Director::findPanel<PanelChallengeGotItem>(), nullptr);
    EXPECT_EQ(amount("20"), 2);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC,
                                        AdvUserData{"sao_dang_stage_challenge", "2", false});
    // The reward screen is there as soon as the dispatch returns. Its context is stored without a
    // type, so it is read back through eventData, which has to match the type it was opened with.
    auto* got = Director::findPanel<PanelChallengeGotItem>();
    ASSERT_NE(got, nullptr);
    const auto* ctx = eventData<PanelChallengeGotItemContext>(got->context);
    ASSERT_NE(ctx, nullptr);
    // The coins, then two pieces of pin level 1.
    ASSERT_EQ(ctx->rewardList.size(), 3u);
    // The amounts are the first elements of the arrays given in SetUp: 10 coins and 2 pieces, so 1
    // + 2 = 3 entries. Type 1 marks the coins and type 2 a piece of equipment.
    EXPECT_EQ(ctx->rewardList[0].type, 1);
    EXPECT_EQ(ctx->rewardList[0].amount, 10);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(ctx->rewardList[i].type, 2);
        // The pieces may differ from run to run, so the check goes through the equipment table to
        // the level and not to fixed ids.
        const auto* row = db::get_challenge_equip_db(ctx->rewardList[i].id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->pinLevel, 1);
    }
    // The sweep is spent when the reward is granted, not when the video is asked for: it was still
    // 2 after the reply without a stage.
    EXPECT_EQ(amount("20"), 1);
    // Not enough energy: nothing taken, nothing asked.
    setAmount("5", 3);
    p->doSaoDang();
    EXPECT_EQ(amount("5"), 3);
}

TEST_F(ChallengeLobby, ANewPieceForAnEmptySlotShowsTheEquipmentRedPoint) {
    auto* p = lobby();
    ASSERT_TRUE(p && p->buttonMainEquip);
    engine::ui::Node* red = p->buttonMainEquip->getChild("redPoint");
    ASSERT_NE(red, nullptr);
    // Hidden by hand first, so that only the message below can be what shows it.
    red->setVisible(false);
    // The piece goes into the bag and is not worn, and this test has equipped nothing, so the
    // piece's slot is still free. The message carries the new piece's own id.
    int id = mgrEquip::addEquip(1001, 1);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ADD_EQUIP_SUC_CHALLENGE, id);
    EXPECT_TRUE(red->visible());
}

// doStartGame answers 0 when the run is not ready, 2 when the energy is too low and 1 when the run
// has started. Energy is taken only with the answer 1.
TEST_F(ChallengeLobby, StartCodesAndNothingTakenWhileATemplateIsOnItsWay) {
    auto* p = lobby();
    ASSERT_TRUE(p && p->bPrefabLoaded);
    // The templates built in SetUp are plain objects with nothing on them to raise this flag, so
    // the test sets it by hand to stand for a road that is ready or not.
    mgrChallengeGame::bRunNodeLoaded = false;
    EXPECT_EQ(p->doStartGame(false), 0);
    mgrChallengeGame::bRunNodeLoaded = true;
    // A stage choice whose template has not arrived yet: refused, free.
    p->doSeclectStage(true);
    // Raised again after the choice, so that the 0 below can come only from the template that has
    // not arrived.
    mgrChallengeGame::bRunNodeLoaded = true;
    EXPECT_EQ(p->doStartGame(false), 0);
    EXPECT_EQ(amount("5"), 30);
    step(3);
    mgrChallengeGame::bRunNodeLoaded = true;
    // The template is in and the flag is up, so the energy is the only thing left to refuse the
    // start: 3 is less than the price of 4.
    setAmount("5", 3);
    EXPECT_EQ(p->doStartGame(false), 2);
    EXPECT_EQ(amount("5"), 3);
    setAmount("5", 30);
    EXPECT_EQ(p->doStartGame(false), 1);
    step(3);
    // 30 - 4 = 26: the price is taken once, and the two refusals before it cost nothing.
    EXPECT_EQ(amount("5"), 26);
    EXPECT_TRUE(mgrChallengeGame::bStart);
    EXPECT_EQ(mgrChallengeGame::getBulletLevel(1), 1);
    // A started run swaps the lobby's controls for the run's: the start button and the boss go,
    // the role level bar comes.
    EXPECT_FALSE(shown(p->buttonStartGame));
    EXPECT_TRUE(shown(p->comProgressRoleLevel));
    EXPECT_FALSE(shown(p->comBoss));
}

TEST_F(ChallengeLobby, ABonusWinReportsItsNameWithoutPassingAndAnUnknownIdChangesNothing) {
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    // 7 is not a bonus stage, so the message must leave the lobby in its regular state.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, 7);
    EXPECT_FALSE(mgrChallengeGame::bEasterEgg);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, 1001);
    step(3);
    EXPECT_TRUE(mgrChallengeGame::bEasterEgg);
    EXPECT_EQ(mgrChallengeGame::curEasterEggStageId, 1001);
    EXPECT_EQ(p->labelStage->text(), "1001");
    // Bonus stage 1001 is reported as 51001, while a regular stage 2 is reported as 40002, so the
    // two kinds cannot be mixed up in the statistics.
    EXPECT_EQ(PanelChallengeMain::stageStatName(), "51001");
    // Loading the bonus stage is already done here, so a difference after the message could come
    // only from the win.
    std::string before = mgrChallengeGame::curStageId;
    // The second field marks the win and the third holds the run's coins, which must reach the win
    // screen as gotCoin.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{false, true, 5, false});
    EXPECT_EQ(mgrChallengeGame::curStageId, before) << "a bonus win does not pass the stage";
    auto* win = Director::findPanel<PanelChallengeWinGame>();
    ASSERT_NE(win, nullptr);
    const auto* ctx = eventData<PanelChallengeWinGameContext>(win->context);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->gotCoin, 5);
}

TEST_F(ChallengeLobby, ARegularWinPassesAndTheWinScreenGetsThePlayedStagesReward) {
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    // Lowered from 3 so that stage 2 is the newest one; winning it is then what opens stage 3.
    mgrChallengeGame::curShowStageId = 2;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{false, true, 5, false});
    EXPECT_EQ(mgrChallengeGame::curStageId, "3");
    auto* win = Director::findPanel<PanelChallengeWinGame>();
    ASSERT_NE(win, nullptr);
    // The reward can be read only once the screen has loaded. The wait ends as soon as it has, or
    // gives up after 120 frames and fails on the next line.
    for (int i = 0; i < 120 && !win->isLoaded(); ++i) step();
    ASSERT_TRUE(win->isLoaded());
    // 7 * 2 = 14. By now the saved stage is already 3, whose row would give 21, so the played
    // stage has to be passed on to the screen and not read from the progress.
    EXPECT_EQ(win->getCurRewardCount(), 14) << "row 2, the stage won";
    EXPECT_EQ(p->curSelectStageId, 3);
    // Back in the lobby the coins are credited.
    int coins = amount("4");
    // The payload is the number of coins to credit. The balance is compared with the one read just
    // before, so whatever the win itself did to it does not matter.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_NEXT_CHALLENGE, 12);
    EXPECT_EQ(amount("4"), coins + 12);
    EXPECT_TRUE(shown(p->buttonStartGame));
    EXPECT_FALSE(shown(p->comSmallStageInfo));
}

TEST_F(ChallengeLobby, TheArenaSquadCountdownAndBossBar) {
    auto* p = lobby();
    ASSERT_TRUE(p && p->progressBarVedIdovBossHp && p->buttonVedIdovSelectGun);
    // A new squad sets the countdown to the full 20; the 4 still left are not added to it.
    mgrChallengeVedIdovGame::weaponCountDownTime = 4;
    p->onAddVedIdovWeapon(true);
    EXPECT_EQ(mgrChallengeVedIdovGame::weaponCountDownTime, 20);
    // With false the countdown is kept as it is, and only the button is brought up to date: 15
    // left means the countdown face.
    mgrChallengeVedIdovGame::weaponCountDownTime = 15;
    p->onAddVedIdovWeapon(false);
    EXPECT_EQ(mgrChallengeVedIdovGame::weaponCountDownTime, 15);
    EXPECT_FALSE(shown(p->buttonVedIdovSelectGun->getChild("adBg")));
    EXPECT_TRUE(shown(p->buttonVedIdovSelectGun->getChild("labelCountDown")));
    // The payload is the boss's full health, and later changes are shown as a percentage of it:
    // 200 of 200 is 100, 50 of 200 is 25.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_MAO_SHAN_GEN_BOSS_CHALLENGE, 200);
    EXPECT_TRUE(shown(p->progressBarVedIdovBossHp));
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE, 200);
    EXPECT_DOUBLE_EQ(p->progressBarVedIdovBossHp->value(), 100);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE, 50);
    EXPECT_DOUBLE_EQ(p->progressBarVedIdovBossHp->value(), 25);
    // The last hit can take the health below zero. The bar is hidden then instead of showing a
    // negative value.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE, -3);
    EXPECT_FALSE(shown(p->progressBarVedIdovBossHp));
    // Ticks down to 0: the squad goes.
    step(60 * 16);
    // 15 seconds at 60 frames each are 900 frames, and 960 were run: the countdown has to stop at
    // 0 and not go on below it.
    EXPECT_EQ(mgrChallengeVedIdovGame::weaponCountDownTime, 0);
    EXPECT_TRUE(shown(p->buttonVedIdovSelectGun->getChild("adBg")));
}

TEST_F(ChallengeLobby, AWeaponVideoRefusedBeforeItIsSentResumesTheArena) {
    start<mgrChallengeVedIdovGame>();
    // The counts add up over the whole test. That is why the resume count reads 1 after the
    // refused request, still 1 while the second one waits, and 2 after its reply.
    listen({MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE, MSG::GAME_MAO_SHAN_RESUME_CHALLENGE,
            BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE});
    auto* p = lobby();
    ASSERT_TRUE(p && p->buttonVedIdovSelectGun);
    mgrChallengeVedIdovGame::weaponCountDownTime = 0;
    p->refreshVedIdovSelectGunBtn();
    // No advertisement table: the request is refused and no reply will ever come.
    p->on_click_buttonVedIdovSelectGun();
    // The click pauses the arena before it asks for the video, so a refusal has to send the
    // matching resume itself; otherwise the arena would stay paused with nothing left to wake it.
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE), 1);
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE), 1);
    EXPECT_FALSE(mgrChallengeVedIdovGame::bPause);
    // A request that is sent keeps the arena paused until its reply; a failed video grants nothing.
    activeVideo(PanelChallengeMain::kAdGetGun);
    // The same click with the advertisement active: now the reply has the duty to resume, so no
    // resume may come before it.
    p->on_click_buttonVedIdovSelectGun();
    step(3);
    EXPECT_TRUE(mgrChallengeVedIdovGame::bPause);
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE), 1);
    video(PanelChallengeMain::kAdGetGun, BASE_MSG::ADV_SHOW_FAIL);
    step(3);
    EXPECT_FALSE(mgrChallengeVedIdovGame::bPause);
    EXPECT_EQ(count(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE), 2);
    // Both a refusal and a failed video give the arena back without a squad.
    EXPECT_EQ(count(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE), 0);
}

TEST_F(ChallengeLobby, TheSecondRunScreenPlacesTheBaseRowsTemplateOnEmptiedPoolsThenStarts) {
    // Switch and list are set so that chooseStage would give "stage2b" for the saved stage;
    // getting "stage2" below is then this screen's own choice.
    db::rixa_db::b_challenge_stage_b = 1;
    db::rixa_db::challenge_stage_b_switchs = {2};
    // Weak references turn false when their object is destroyed. They show that the bullets are
    // really gone and not merely taken out of the pool.
    std::vector<engine::WeakRef<engine::SceneObject>> pooled;
    // The super flag is part of the pool key, so one weapon has two pools and the clear must reach
    // both.
    for (bool super : {false, true}) {
        auto* b = engine::Scene::instance().createObject("pooledBullet", nullptr);
        ScenePool::put(GameBullet::poolKey(GameBulletChallenge::kPoolFamily, super, 7), b);
        pooled.emplace_back(b);
    }
    // Put down first, so that finding it up afterwards proves that this screen started the run.
    mgrChallengeGame::bStart = false;
    loads.clear();
    auto* g = open<PanelChallengeGame>();
    ASSERT_TRUE(g && g->isLoaded());
    step(2);
    // Stage 2 is listed for its variant, but this screen takes the base row.
    ASSERT_NE(g->runScene(), nullptr);
    EXPECT_EQ(g->runScene()->name(), "stage2");
    // The variant must not even be requested, which the name of the placed template alone would
    // not show.
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "stage2b"), 0);
    for (bool super : {false, true})
        EXPECT_EQ(ScenePool::count(GameBullet::poolKey(GameBulletChallenge::kPoolFamily, super, 7)), 0u);
    for (const auto& b : pooled) EXPECT_FALSE(b);
    EXPECT_TRUE(mgrChallengeGame::bStart);
    // Taken before the close, as the screen can no longer be asked for its scene afterwards; two
    // frames let the destruction happen.
    engine::WeakRef<engine::SceneObject> placed(g->runScene());
    g->close(true);
    step(2);
    EXPECT_FALSE(placed) << "the template goes with the screen";
    // These switches are static, so they are put back to keep the variant out of later tests.
    db::rixa_db::b_challenge_stage_b = 0;
    db::rixa_db::challenge_stage_b_switchs = {};
}

TEST_F(ChallengeLobby, TheArenaStartDestroysTheChallengeTemplateAndThePooledChallengeBullets) {
    auto* p = lobby();
    ASSERT_TRUE(p && p->runSceneRef);
    // A copy of the lobby's reference, so that the object can still be followed after the panel
    // changes its own.
    engine::WeakRef<engine::SceneObject> lobbyStage = p->runSceneRef;
    // Entering only loads and places the arena. The start is a separate call, so both templates
    // exist side by side until then.
    p->enterVedIdovStage(std::atoi(mgrChallengeVedIdovGame::STAGE_ID), nullptr);
    step(3);
    ASSERT_TRUE(p->vedIdovRunSceneRef && p->bVedIdovPrefabLoaded);
    // The challenge template stands until the arena starts; bullets of its runs sit in the pools.
    ASSERT_TRUE(lobbyStage);
    std::vector<engine::WeakRef<engine::SceneObject>> pooled;
    for (bool super : {false, true}) {
        auto* b = engine::Scene::instance().createObject("pooledBullet", nullptr);
        ScenePool::put(GameBullet::poolKey(GameBulletChallenge::kPoolFamily, super, 3), b);
        pooled.emplace_back(b);
    }
    EXPECT_EQ(p->doStartVedIdovGame(false), 1);
    // Checked without a frame in between: the old template has to be gone by the time the start
    // returns.
    EXPECT_FALSE(lobbyStage) << "the challenge template goes at the arena start";
    for (bool super : {false, true})
        EXPECT_EQ(ScenePool::count(GameBullet::poolKey(GameBulletChallenge::kPoolFamily, super, 3)), 0u);
    for (const auto& b : pooled) EXPECT_FALSE(b) << "a bullet cleared from its pool is destroyed";
    // The clearing must spare the arena's own template, which the run now needs.
    EXPECT_TRUE(p->vedIdovRunSceneRef);
    EXPECT_TRUE(mgrChallengeGame::bVedIdovStage);
}

TEST_F(ChallengeLobby, EachArenaStartDestroysTheLastRunsPooledSquadBullets) {
    // Squad bullets are pooled at the top of the scene, outside the arena template: without a clear at
    // each start they pile up over a long session.
    auto* p = lobby();
    ASSERT_TRUE(p);
    std::vector<engine::WeakRef<engine::SceneObject>> pooled;
    // Both rounds use the same lobby, since the second entry is the one that resembles a long
    // session. The list is not cleared between them, so the second round checks four bullets.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        for (bool super : {false, true}) {
            auto* b = engine::Scene::instance().createObject("pooledSquadBullet", nullptr);
            ScenePool::put(GameBullet::poolKey(VedIdovSquadPolicy::kPoolFamily, super, 4), b);
            pooled.emplace_back(b);
        }
        // Here the squad's pools are emptied by entering the stage; doStartVedIdovGame is not
        // called in this test.
        p->enterVedIdovStage(std::atoi(mgrChallengeVedIdovGame::STAGE_ID), nullptr);
        step(3);
        ASSERT_TRUE(p->vedIdovRunSceneRef && p->bVedIdovPrefabLoaded);
        for (bool super : {false, true})
            EXPECT_EQ(ScenePool::count(GameBullet::poolKey(VedIdovSquadPolicy::kPoolFamily, super, 4)), 0u);
        for (const auto& b : pooled) EXPECT_FALSE(b) << "a squad bullet of the last run is destroyed";
    }
}

TEST_F(ChallengeLobby, TheArenaButtonOnThePackedArenaStartsEveryWeaponAtLevelZero) {
    using A = mgrChallengeVedIdovGame;
    // The shipped tables and the packed templates replace the small ones from SetUp. This has to
    // happen before the lobby opens and asks for its stage.
    loadTables(Json::parse(readFile(CfgLoader::sourceAssetPath())));
    // Comes before any packed template is instantiated, so that the arena's components are known
    // when the prefab is built.
    registerVedIdovComponents();
    // A key without a packed template gives null, as a real source would for missing content. The
    // JSON is held by value because the template may be instantiated after this call.
    RunAssets::setSource([](const std::string& key) -> RunAssets::TemplatePtr {
        Json j = support::packedTemplate(key);
        if (j.is_null()) return nullptr;
        return RunAssets::fromBuilder(
            key, [j](engine::SceneObject* p) { return engine::Prefab::instantiate(j, p); });
    });
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    // Left over from the last arena run and from a bonus stage's bullets.
    A::addBulletLevel(3, true);
    A::addBulletLevel(5, true);
    std::vector<engine::WeakRef<engine::SceneObject>> pooled;
    for (bool super : {false, true}) {
        auto* b = engine::Scene::instance().createObject("pooledBullet", nullptr);
        ScenePool::put(GameBullet::poolKey(GamePlayerChallengeEasterEgg::kPoolFamily, super, 2), b);
        pooled.emplace_back(b);
    }
    // The button goes the whole way by itself, from loading to starting, unlike the tests that
    // call the two steps one by one.
    p->on_click_buttonStartGameVedIdov();
    for (int i = 0; i < 120 && !p->vedIdovRunSceneRef; ++i) step();
    ASSERT_TRUE(p->vedIdovRunSceneRef) << "the packed arena template did not come";
    EXPECT_TRUE(mgrChallengeGame::bVedIdovStage);
    step(3);  // the template's components start
    // The arena begins at level 0 for its six weapons, whereas a challenge run begins with weapon
    // 1 at level 1.
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(A::getBulletLevel(w), 0) << "weapon " << w;
    for (bool super : {false, true})
        EXPECT_EQ(ScenePool::count(GameBullet::poolKey(GamePlayerChallengeEasterEgg::kPoolFamily, super, 2)),
                  0u);
    for (const auto& b : pooled) EXPECT_FALSE(b) << "a bonus-stage bullet cleared from its pool is destroyed";
}

TEST_F(ChallengeLobby, AStartPickHatKeepsTheRunPausedUntilThePickCloses) {
    listen({MSG::GAME_START_CHALLENGE});
    // The hero on the road: its own pause handlers hold the run while dialogs are over it.
    engine::Scene::instance().createObject("hero")->addComponent<GamePlayerChallenge>();
    step();
    // This hat's row has bSelectReward set, which makes the start open a reward pick. The next
    // line guards that precondition, since the shipped row decides it.
    equip(1, 1028);
    ASSERT_TRUE(db::get_challenge_equip_db(1028)->bSelectReward);
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    mgrChallengeGame::bRunNodeLoaded = true;
    // The answer is 1 although the run does not move yet: it counts as started and is held by the
    // pause.
    ASSERT_EQ(p->doStartGame(false), 1);
    PanelChallengeReward* pick = nullptr;
    // Before, at and after the pick's own pause (0.2 s): the run never moves under it.
    for (int f = 0; f < 40; ++f) {
        EXPECT_TRUE(mgrChallengeGame::bStart && mgrChallengeGame::bPause) << "frame " << f;
        step();
        if (!pick) pick = Director::findPanel<PanelChallengeReward>();
    }
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(count(MSG::GAME_START_CHALLENGE), 0);
    // Choosing a reward closes the pick and lets the run go. The number of holders must be back at
    // 0, as one left over would keep the run paused, and only now is the start message sent.
    pick->on_click_buttonReward1();
    EXPECT_FALSE(mgrChallengeGame::bPause);
    EXPECT_EQ(mgrChallengeGame::pauseHolders, 0);
    EXPECT_EQ(count(MSG::GAME_START_CHALLENGE), 1);
}

// A run's dialog open when its result comes (a boss kill that raised the level opens the pick, the win
// follows 1 s later): the result screen opens alone and nothing reaches the run that is over.
TEST_F(ChallengeLobby, TheRunsDialogsCloseWhenItsResultComes) {
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    // Counts calls of the revive dialog's callback. A dialog closed by the result is not a refusal
    // by the player, so it must stay 0.
    int declined = 0;
    struct Case {
        const char* dialog;
        bool win;
    };
    // True while at least one of the three dialogs is open, so the same check serves before the
    // result (must be true) and after it (must be false).
    auto runDialogs = [] {
        return Director::findPanel<PanelChallengeReward>() ||
               Director::findPanel<PanelChallengeRightWrongWay>() ||
               Director::findPanel<PanelChallengeRevive>();
    };
    for (const Case& c : {Case{"pick", true}, Case{"pick", false}, Case{"way", true}, Case{"way", false},
                          Case{"revive", true}}) {
        std::string what = std::string(c.dialog) + (c.win ? " at the win" : " at the loss");
        std::string dialog = c.dialog;
        if (dialog == "pick") mgrChallengeGame::openLevelUpReward(nullptr);
        if (dialog == "way") mgrChallengeGame::openWayChoice();
        if (dialog == "revive")
            Director::openPanelByWait<PanelChallengeRevive>(PanelChallengeReviveContext{[&] { ++declined; }});
        step(30);
        ASSERT_TRUE(runDialogs()) << what;
        // Taken with the dialog open but before the result, so the later comparison shows that
        // closing the dialog picked no reward and no way.
        auto rewards = mgrChallengeGame::rewardDict;
        bool right = mgrChallengeGame::bRightWay, wrong = mgrChallengeGame::bWrongWay;
        // A win sends {false, true, 5, false} and a loss {true, false, 5, true}; such a loss goes
        // straight to the lose screen without a revive offer.
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{!c.win, c.win, 5, !c.win});
        step(30);
        EXPECT_TRUE(c.win ? Director::findPanel<PanelChallengeWinGame>() != nullptr
                          : Director::findPanel<PanelChallengeLoseGame>() != nullptr)
            << what;
        EXPECT_FALSE(runDialogs()) << what;
        // A level reached now (role points of the last kill) opens no pick over the result.
        mgrChallengeGame::openLevelUpReward(nullptr);
        mgrChallengeGame::openWayChoice();
        step(30);
        EXPECT_FALSE(runDialogs()) << what;
        EXPECT_EQ(mgrChallengeGame::rewardDict, rewards) << what;
        EXPECT_EQ(mgrChallengeGame::bRightWay, right) << what;
        EXPECT_EQ(mgrChallengeGame::bWrongWay, wrong) << what;
        EXPECT_EQ(declined, 0) << what;
        // findPanel gives one panel at a time, so the loop repeats to clear several. A result
        // screen left open would make the next case's check pass by itself.
        for (int i = 0; i < 4; ++i) {
            if (PanelBase* r = Director::findPanel<PanelChallengeWinGame>()) Director::closePanel(r);
            if (PanelBase* r = Director::findPanel<PanelChallengeLoseGame>()) Director::closePanel(r);
        }
        step(5);
    }
}

// Nodes of the UI tree in the order they are drawn (later over earlier).
void drawOrder(engine::ui::Node* n, std::vector<engine::ui::Node*>& out) {
    // The parent goes in before its children, so a child has the higher index and lies over it.
    // Only components have children; for other nodes the cast gives null and the walk ends.
    out.push_back(n);
    if (auto* c = dynamic_cast<engine::ui::Component*>(n))
        for (const auto& child : c->children()) drawOrder(child.get(), out);
}

// Coins, role points and a prize won while a dialog is open over the run fly in under the dialog.
TEST_F(ChallengeLobby, TheRunsFlyInsPassUnderADialogOverTheRun) {
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    mgrChallengeGame::openLevelUpReward(nullptr);
    step(30);
    PanelBase* pick = Director::findPanel<PanelChallengeReward>();
    ASSERT_TRUE(pick);
    // Three different messages, since coins, role points and equipment each have their own fly-in
    // and all of them must stay below the dialog.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE, GamePlayerAddCoinData{9, 3});
    KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE,
                                        GamePlayerAddRoleLevelPointData{4, 4});
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE,
                                        GameChallengePlayerStageGotEquipData{});
    step(3);
    // Climbs from one layer to the root, so that the panels and the icons land in one list and
    // their indices can be compared across layers.
    engine::ui::Node* root = Director::getLayer(PANEL_LAYER::BOTTOM);
    while (root->parent()) root = root->parent();
    std::vector<engine::ui::Node*> order;
    drawOrder(root, order);
    auto at = [&](const engine::ui::Node* n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    int icons = 0;
    for (engine::ui::Node* n : order)
        if (dynamic_cast<IconAnim*>(n) && n->visible()) {
            ++icons;
            EXPECT_LT(at(n), at(pick)) << "a fly-in drawn over the open pick";
        }
    // Makes sure that icons were in flight at all; with none visible the loop above would check
    // nothing.
    EXPECT_GE(icons, 5);
    step(120);  // landed and pooled
}

// Covers the way back from a bonus stage that cannot start: the bonus state is dropped, the saved
// stage is loaded again, and the statistics hear nothing of the attempt.
TEST_F(ChallengeLobby, ABonusRoadStageRefusedTwiceReportsNoStartAndBringsTheSavedStageBack) {
    auto* p = lobby();
    ASSERT_NE(p, nullptr);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, 1001);
    step(3);
    ASSERT_EQ(p->loadedStageId, "1001");
    // The template is in, but its first segment never comes: the start is refused, and again 1 s later.
    mgrChallengeGame::bRunNodeLoaded = false;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE, 1001);
    // 90 frames are 1.5 seconds, long enough to cover the second try at 1 second and the return to
    // the saved stage.
    step(90);
    EXPECT_FALSE(mgrChallengeGame::bStart);
    EXPECT_FALSE(mgrChallengeGame::bEasterEgg);
    EXPECT_EQ(p->loadedStageId, "2");
    EXPECT_EQ(p->labelStage->text(), "2");
    EXPECT_TRUE(shown(p->buttonStartGame));
    EXPECT_EQ(stageStarts(), std::vector<std::string>{}) << "no start is reported";
    // The name for the statistics follows the return as well: 40002 for stage 2 and no longer the
    // bonus stage's 51001.
    EXPECT_EQ(PanelChallengeMain::stageStatName(), "40002");
    // The lobby plays the saved stage again.
    mgrChallengeGame::bRunNodeLoaded = true;
    EXPECT_EQ(p->doStartGame(false), 1);
    step(3);
    // The whole list is compared, so there is exactly one start, and it is the regular stage's.
    EXPECT_EQ(stageStarts(), std::vector<std::string>{"40002"});
}

}  // namespace
