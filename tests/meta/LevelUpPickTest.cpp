/*
 * Tests the level-up pick dialog: which cards it marks, when its free rerolls run out, and how
 * often it pauses and resumes the game. Where the drawn cards matter, threeCards() cuts the reward
 * table to three rows, so the set is known and only the order can vary. Weapon levels and used
 * rerolls are kept in mgrChallengeGame, outside the dialog, so they carry over from one pick to
 * the next. Closing takes frames, which is why tests step before they open another pick.
 */
#include "engine/ui/Button.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MSG.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/ChallengeCards.h"
#include "meta/challenge/PanelChallengeReward.h"

namespace {

struct LevelUpPick : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        listen({MSG::GAME_PAUSE_CHALLENGE, MSG::GAME_RESUME_CHALLENGE});
    }
    // Three rows, so every draw shows all three: a level-1 weapon-1 card, a level-4 star card of
    // weapon 3 and a level-4 max-level card of weapon 4.
    void threeCards() {
        Json t = screenTables();
        Json rows = Json::object();
        auto row = [&](int id, int bullet, int level, bool star, bool max) {
            rows[std::to_string(id)] = {{"id", std::to_string(id)}, {"bStar", star},       {"bRepeat", true},
                                        {"weight", 10},             {"level", level},      {"bMaxLevel", max},
                                        {"bulletId", bullet},       {"rewardType", 1},     {"rewardCount", 1},
                                        {"desc", "r" + std::to_string(id)}, {"nameIcon", ""}, {"icon", ""}};
        };
        row(101, 1, 1, false, false);
        row(102, 3, 4, true, false);
        row(103, 4, 4, true, true);
        t["challenge_reward_db"] = rows;
        loadTables(t);
        // A star card is drawn for the next level of its weapon.
        mgrChallengeGame::bulletLevelDict[3] = 3;
        // Weapons 3 and 4 both stand at level 3, which makes the level-4 rows 102 and 103
        // eligible.
        mgrChallengeGame::bulletLevelDict[4] = 3;
    }
    static void equip(int slot, int equipId) {
        // The new piece is looked up by its id as a string and dereferenced at once, so equipId
        // must be one that addEquip accepts.
        int id = mgrEquip::addEquip(equipId, 1);
        mgrEquip::equipToRole(slot, *mgrEquip::getEquipLevelDict().find(std::to_string(id)));
    }
    static bool shown(engine::ui::Node* n) { return n && n->visible(); }
};

TEST_F(LevelUpPick, TheRecommendMarkerGoesToTheWeaponsTypeAndTheLeftmostHighestLevel) {
    threeCards();
    struct Case {
        int weapon;  // equipId in the weapon slot, 0 for none
        // 0 matches no card, since the ids start at 101. Without a weapon only the level rule can
        // set a marker.
        int typeCard;  // reward id of the equipped weapon's type
    } cases[] = {{0, 0}, {1001, 101}, {1009, 102}};
    for (const Case& c : cases) {
        if (c.weapon) equip(2, c.weapon);
        // The order of the cards may change from draw to draw, so several draws are checked for
        // each weapon.
        for (int draw = 0; draw < 4; ++draw) {
            auto* p = open<PanelChallengeReward>();
            ASSERT_TRUE(p);
            ASSERT_EQ(p->rewardIdList.size(), 3u);
            // Cards 102 and 103 share the top level of 4, so the leftmost top card is the first
            // one that is not 101. For the order 101, 103, 102 that is card 2. Weapon 1009 then
            // also marks card 3, and weapon 1001 marks card 1 instead.
            int leftmostTop = 0;
            for (int i = 1; i <= 3 && !leftmostTop; ++i)
                if (p->rewardIdList[i - 1] != 101) leftmostTop = i;
            for (int i = 1; i <= 3; ++i) {
                int id = p->rewardIdList[i - 1];
                bool expected = id == c.typeCard || i == leftmostTop;
                EXPECT_EQ(p->recommended(i), expected) << "weapon " << c.weapon << " card " << i << " id " << id;
                RewardCardNodes n = rewardCardNodes(p->card(i), "");
                EXPECT_EQ(shown(n.maxBulletBg), id == 103);
                // Row 103 is a star row too, but as a max-level card it shows its own background
                // and no stars.
                EXPECT_EQ(rewardCardStars(n), id == 102 ? 4 : 0);
            }
            p->doClose();
            step(40);
        }
    }
}

TEST_F(LevelUpPick, TheHatGivesThreeFreeRerollsARunAcrossPicks) {
    equip(1, 1028);
    auto* p = open<PanelChallengeReward>();
    ASSERT_TRUE(p);
    // Uses two of the three free rerolls here and leaves the third for the next dialog, to show
    // that the count outlasts the panel.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(shown(p->buttonExchange));
        EXPECT_FALSE(shown(p->buttonAd));
        p->on_click_buttonExchange();
    }
    p->doClose();
    step(40);
    p = open<PanelChallengeReward>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(shown(p->buttonExchange)) << "one free reroll left in this run";
    p->on_click_buttonExchange();
    // The counter goes up with use. At 3 the free button gives way to the video button.
    EXPECT_EQ(mgrChallengeGame::freeExchangeRewardCount, 3);
    EXPECT_FALSE(shown(p->buttonExchange));
    EXPECT_TRUE(shown(p->buttonAd));
    // A reroll video draws again; another video name changes nothing.
    std::vector<int> before = p->rewardIdList;
    video("ad_other");
    EXPECT_EQ(p->rewardIdList, before);
    p->doClose();
    step(40);
    // A new run has its three again.
    mgrChallengeGame::clearAttrValue();
    p = open<PanelChallengeReward>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(shown(p->buttonExchange));
}

TEST_F(LevelUpPick, TakingAllAtTheStartPickStartsTheRunOnce) {
    threeCards();
    int started = 0;
    auto* p = open<PanelChallengeReward>(PanelChallengeRewardContext{[&] { ++started; }});
    ASSERT_TRUE(p);
    step(20);  // past the 0.2 s pause
    EXPECT_EQ(count(MSG::GAME_PAUSE_CHALLENGE), 1);
    std::vector<int> shownIds = p->rewardIdList;
    // Three ways to finish follow without a frame between them. Only the first may grant cards,
    // start the run and resume the game.
    video("ad_get_all_reward_challenge");
    video("ad_get_all_reward_challenge");
    p->on_click_buttonReward1();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(count(MSG::GAME_RESUME_CHALLENGE), 1);
    EXPECT_EQ(mgrChallengeGame::adGetAllRewardNum, 0);
    // The run's reward list must equal the cards shown, in the same order and without repeats from
    // the second video.
    EXPECT_EQ(mgrChallengeGame::stageRewardList, shownIds);
}

TEST_F(LevelUpPick, OverlappingPicksEachLetGoOfOnlyTheirOwnPause) {
    threeCards();
    auto* first = open<PanelChallengeReward>();
    ASSERT_TRUE(first);
    step(20);
    // The second pick opens while the first is still up, so the game receives two pauses and needs
    // two resumes.
    auto* second = Director::openPanel<PanelChallengeReward>();
    step(20);
    ASSERT_EQ(count(MSG::GAME_PAUSE_CHALLENGE), 2);
    first->on_click_buttonReward1();
    EXPECT_EQ(count(MSG::GAME_RESUME_CHALLENGE), 1);
    second->on_click_buttonReward2();
    EXPECT_EQ(count(MSG::GAME_RESUME_CHALLENGE), 2);
    // A card taken within 0.2 s: the dialog never paused, so it lets go of nothing.
    events.clear();
    // The events were cleared before this wait, so a stray resume sent while the first two dialogs
    // close would also fail the zero count below.
    step(40);
    auto* quick = Director::openPanel<PanelChallengeReward>();
    // Stops on the first frame on which the dialog is loaded, so that the card is taken before the
    // 0.2 s pause falls due.
    for (int i = 0; i < 120 && !quick->isLoaded(); ++i) step();
    quick->on_click_buttonReward3();
    // Half a second more would bring out a pause that the early pick had failed to cancel.
    step(30);
    EXPECT_EQ(count(MSG::GAME_PAUSE_CHALLENGE), 0);
    EXPECT_EQ(count(MSG::GAME_RESUME_CHALLENGE), 0);
}

TEST_F(LevelUpPick, TheStateManagersLevelUpOpensThePick) {
    ASSERT_TRUE(mgrChallengeGame::openLevelUpReward);
    int done = 0;
    mgrChallengeGame::openLevelUpReward([&] { ++done; });
    PanelChallengeReward* p = nullptr;
    // The opener returns no panel, so it is looked up every frame until it has loaded, for two
    // seconds at most.
    for (int i = 0; i < 120 && !(p && p->isLoaded()); ++i) {
        p = Director::findPanel<PanelChallengeReward>();
        step();
    }
    ASSERT_TRUE(p);
    EXPECT_EQ(sounds, std::vector<std::string>{"10052"});
    p->on_click_buttonReward2();
    EXPECT_EQ(done, 1);
}

}  // namespace
