/*
 * Tests what the win and lose screens show, what they send and how often. The fixture loads known
 * pass rewards and puts two level-3 pieces in the bag as the pickups of the run, which a screen
 * reads when it opens. Leaving a screen sends the coins once, as the payload of the next or the
 * restart message, and runs the close callback. The fixture records the messages, sent() reads the
 * payloads back and closed counts the callbacks. Level-1 copies show what the video added, because
 * the pickups themselves are level 3.
 */
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MSG.h"
#include "framework/data/rixa_db.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/PanelChallengeResult.h"

namespace {

struct ResultScreens : ScreenFixture {
    int closed = 0;
    // Two pieces picked up in this run, still in the bag.
    std::vector<int> pickups;

    void SetUp() override {
        ScreenFixture::SetUp();
        Json t = screenTables();
        // Five different amounts, 50 for stage 1 up to 90 for stage 5, so reading the wrong row
        // shows up as a wrong sum.
        int pass[] = {50, 60, 70, 80, 90};
        for (int n = 1; n <= 5; ++n) t["challenge_stage_db"][std::to_string(n)]["passRewardCount"] = pass[n - 1];
        loadTables(t);
        for (int equipId : {1001, 1005}) {
            int id = mgrEquip::addEquip(equipId, 3);
            // addEquip returns 0 when no piece was added, and the tests below rely on having both
            // ids.
            ASSERT_NE(id, 0);
            pickups.push_back(id);
            mgrChallengeGame::addStageEquipList(id);
        }
        listen({MSG::GAME_NEXT_CHALLENGE, MSG::GAME_RESTART_CHALLENGE, BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE,
                BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE});
    }
    // Collects the payloads of one message in the order sent. Comparing the whole list checks the
    // amount and the number of messages at once. The fallback of -1 is a sum no test expects.
    std::vector<int> sent(const char* name) const {
        std::vector<int> out;
        for (const auto& e : events)
            if (e.first == name) out.push_back(eventValue<int>(e.second, -1));
        return out;
    }
    // The win screen as the manager stands: R comes from the row before curStageId.
    PanelChallengeWinGame* win(int coins, bool bonus = false) {
        return open<PanelChallengeWinGame>(PanelChallengeWinGameContext{bonus, [this] { ++closed; }, coins});
    }
    PanelChallengeLoseGame* lose(int coins, bool arena = false) {
        return open<PanelChallengeLoseGame>(PanelChallengeLoseGameContext{coins, false, [this] { ++closed; }, arena});
    }
    // Pieces of that row in the bag at level 1.
    static int levelOneCopies(int equipId) {
        int n = 0;
        for (const std::string& key : mgrEquip::getEquipLevelIdList())
            if (const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(key))
                n += (*p)->equipId == equipId && (*p)->level == 1;
        return n;
    }
};

TEST_F(ResultScreens, WinShowsCoinsPlusPassRewardAndCloseSendsItOnce) {
    auto* p = win(35);
    ASSERT_TRUE(p && p->labelClose && p->equipList);
    // 35 coins from the run plus the 50 of stage 1 make 85.
    EXPECT_EQ(p->labelClose->text(), "85");
    EXPECT_TRUE(p->labelClose->effectiveVisible());
    EXPECT_EQ(p->labelBtnGot->text(), "85");
    EXPECT_EQ(p->labelStageCoin->text(), "35");
    EXPECT_EQ(p->equipList->numItems(), 2);
    auto* cell = dynamic_cast<CustomItemEquipResult*>(p->equipList->getChildAt(0));
    ASSERT_TRUE(cell && cell->labelLevel);
    EXPECT_EQ(cell->labelLevel->text(), "Lv3");
    p->on_click_buttonClose();
    // A video that reports back after the close pays nothing more.
    video(p->advId2);
    p->on_click_buttonClose();
    EXPECT_EQ(sent(MSG::GAME_NEXT_CHALLENGE), std::vector<int>{85});
    EXPECT_EQ(closed, 1);
    // Closing without the video adds no copies; the two pickups stay in the bag at level 3.
    EXPECT_EQ(levelOneCopies(1001), 0);
    step(60);
    EXPECT_EQ(Director::findPanel<PanelChallengeWinGame>(), nullptr);
    EXPECT_TRUE(mgrChallengeGame::getStageEquipList().empty()) << "the next run starts without pickups";
}

TEST_F(ResultScreens, WinVideoDoublesAndAddsALevelOneCopyPerPickup) {
    auto* p = win(35);
    ASSERT_TRUE(p);
    p->on_click_buttonAdDouble();
    // The click only marks the video as asked for. Payment waits for a result that carries the
    // screen's own video name.
    EXPECT_TRUE(p->bVideoAded);
    video("ad_other");
    EXPECT_TRUE(sent(MSG::GAME_NEXT_CHALLENGE).empty());
    video(p->advId2);
    p->on_click_buttonClose();
    // Twice 35 + 50 makes 170. The close after the video adds no second message.
    EXPECT_EQ(sent(MSG::GAME_NEXT_CHALLENGE), std::vector<int>{170});
    EXPECT_EQ(levelOneCopies(1001), 1);
    EXPECT_EQ(levelOneCopies(1005), 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(ResultScreens, APickupNoLongerInTheBagIsSkipped) {
    // The sold piece is still on the run's pickup list, so the screen has to drop it when it
    // builds its own list. Otherwise the video would copy a piece that is gone.
    mgrEquip::sellEquip({pickups[0]});
    auto* p = win(10);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->stageEquipList, std::vector<int>{pickups[1]});
    EXPECT_EQ(p->equipList->numItems(), 1);
    video(p->advId2);
    EXPECT_EQ(levelOneCopies(1001), 0);
    EXPECT_EQ(levelOneCopies(1005), 1);
}

TEST_F(ResultScreens, PassRewardIsTheRowBeforeTheStageTheManagerMovedTo) {
    // R is read when the screen opens, after passStage: row max(s - 1, 1) of the stage s the manager
    // stands on then. A replay of stage 1 while stage 5 is newest moves to 5, so R is row 4's.
    struct Case {
        const char* played;
        int newest;
        bool bonus;
        int r;
    } cases[] = {{"1", 1, false, 50}, {"1", 5, false, 80}, {"4", 5, false, 80}, {"2", 2, false, 60},
                 {"1001", 5, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.played) + " while " + std::to_string(c.newest) + " is newest");
        mgrChallengeGame::curShowStageId = c.newest;
        mgrChallengeGame::curStageId = c.played;
        // A played stage 1 with 1 newest moves the manager to 2, so row 1 gives 50. Stage 2 with 2
        // newest moves it to 3, so row 2 gives 60. A bonus stage skips this step and has no pass
        // reward.
        if (!c.bonus) mgrChallengeGame::passStage();
        // Drops what the previous round and passStage sent, so only messages of this screen are
        // counted.
        events.clear();
        auto* p = win(35, c.bonus);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getCurRewardCount(), c.r);
        // A bonus win does not show the amount, so its text is not compared.
        if (!c.bonus) {
            EXPECT_EQ(p->labelClose->text(), std::to_string(35 + c.r));
        }
        p->on_click_buttonClose();
        EXPECT_EQ(sent(MSG::GAME_NEXT_CHALLENGE), c.bonus ? std::vector<int>{} : std::vector<int>{35 + c.r});
        step(60);
    }
}

TEST_F(ResultScreens, TheEnergyOfferSendsTheResultOnceFromItsCallback) {
    // This setting is global and would reach later tests, hence the reset at the end.
    db::rixa_db::b_alert_energy_infinite = 1;
    std::function<void()> offerCb;
    // Keeps the callback instead of opening a dialog, so the test decides when the offer ends.
    mgrChallengeGame::openEnergyOffer = [&](std::function<void()> cb) { offerCb = std::move(cb); };
    auto* p = win(35);
    ASSERT_TRUE(p);
    p->on_click_buttonClose();
    // A video reported while the offer is open must neither send the result nor double it: 85 goes
    // out later, not 170.
    video(p->advId2);
    EXPECT_TRUE(sent(MSG::GAME_NEXT_CHALLENGE).empty());
    ASSERT_TRUE(offerCb);
    // The offer ends by its video and by its close button.
    offerCb();
    offerCb();
    EXPECT_EQ(sent(MSG::GAME_NEXT_CHALLENGE), std::vector<int>{85});
    db::rixa_db::resetDefaults();
}

TEST_F(ResultScreens, ABonusWinOnlyCloses) {
    auto* p = win(35, true);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->groupEquip->visible());
    EXPECT_FALSE(p->groupInfo->visible());
    EXPECT_FALSE(p->buttonAdDouble->visible());
    // 领取 pays nothing: no amount and no coin under it.
    auto* close = dynamic_cast<engine::ui::Component*>(p->groupClose);
    ASSERT_TRUE(close && close->getChild("coin"));
    EXPECT_TRUE(p->buttonClose->effectiveVisible());
    EXPECT_FALSE(p->labelClose->effectiveVisible()) << p->labelClose->text();
    EXPECT_FALSE(close->getChild("coin")->effectiveVisible());
    // Not even a finished video makes a bonus win pay; the close callback is all that follows.
    video(p->advId2);
    p->on_click_buttonClose();
    EXPECT_TRUE(sent(MSG::GAME_NEXT_CHALLENGE).empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(ResultScreens, LoseRetriesWithTheCoinsOrTwiceThemForTheVideo) {
    struct Case {
        bool video;
        int sent;
        int copies;
    } cases[] = {{false, 20, 0}, {true, 40, 1}};
    for (const Case& c : cases) {
        events.clear();
        closed = 0;
        // Every round starts with exactly one pickup, whatever the previous screen left on the
        // list.
        mgrChallengeGame::clearStageEquipList();
        mgrChallengeGame::addStageEquipList(pickups[0]);
        // The bag is not emptied between rounds, so the copies are counted as a difference.
        int before = levelOneCopies(1001);
        auto* p = lose(20);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->labelStageCoin->text(), "20");
        EXPECT_EQ(p->equipList->numItems(), 1);
        if (c.video) video(p->advId);
        // Without the video this click sends 20 and the late video is ignored. After the video 40
        // has already gone out, and neither this click nor the repeated video adds to it.
        p->on_click_buttonRetry();
        video(p->advId);
        EXPECT_EQ(sent(MSG::GAME_RESTART_CHALLENGE), std::vector<int>{c.sent}) << c.video;
        EXPECT_EQ(levelOneCopies(1001) - before, c.copies);
        EXPECT_EQ(closed, 1);
        step(60);
        EXPECT_EQ(Director::findPanel<PanelChallengeLoseGame>(), nullptr);
        // The pause sent by the screen must be matched by one resume, or the game would stay
        // halted.
        EXPECT_EQ(count(BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE), 1);
        EXPECT_EQ(count(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE), 1);
    }
}

TEST_F(ResultScreens, AnArenaLossShowsTheScoreAndRetriesWithTheCoins) {
    mgrChallengeVedIdovGame::gotScore = 1234;
    auto* p = lose(20, true);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->groupVedIdovScore->visible());
    EXPECT_EQ(p->labelVedIdovGotScore->text(), "本局得分:1234");
    EXPECT_FALSE(p->groupEquip->visible());
    EXPECT_FALSE(p->groupInfo->visible());
    // An arena loss offers no video, so a retry always carries the plain 20 coins.
    EXPECT_FALSE(p->buttonAd->visible());
    p->on_click_buttonRetry();
    EXPECT_EQ(sent(MSG::GAME_RESTART_CHALLENGE), std::vector<int>{20});
}

}  // namespace
