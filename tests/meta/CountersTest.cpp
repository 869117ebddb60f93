#include "engine/ui/Text.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/ChallengeCounters.h"

namespace {

struct Counters : ScreenFixture {
    // A widget of the shipped package on the dialog layer, in the corner away from the fly-in start.
    template <class W>
    W* place() {
        auto w = widget<W>();
        if (!w) return nullptr;
        w->setXY(400, 40);
        return Director::getLayer(PANEL_LAYER::UI)->add(std::move(w));
    }
};

TEST_F(Counters, TheCoinFlyInClampsItsIconsAndRollsToTheTotal) {
    setAmount("4", 100);
    auto* coin = place<CustomItemCoinChallenge>();
    ASSERT_TRUE(coin && coin->labelNum && coin->nodeIcon);
    EXPECT_EQ(coin->labelNum->text(), "100");
    struct Case {
        int add, icons;
    };
    for (Case c : {Case{0, 1}, Case{-5, 1}, Case{3, 3}, Case{40, 6}}) {
        setAmount("4", 140);
        coin->setAmount(100);
        coin->showAddCoinEffect({20, 900, 5}, c.add, 140);
        step();
        EXPECT_EQ(flyingIcons(), c.icons) << c.add;
        step(90);
        EXPECT_EQ(flyingIcons(), 0) << "icons go back to the pool";
        EXPECT_EQ(coin->labelNum->text(), "140") << c.add;
    }
    // The icons of every counter come from and go back to one pool.
    EXPECT_GE(Pool::Inst().count(IconAnim::POOL_KEY), 6u);
}

TEST_F(Counters, OnlyItsItemMovesACoinCounter) {
    setAmount("4", 7);
    auto* coin = place<CustomItemCoinChallenge>();
    auto* run = place<CustomItemCoinShowChallenge>();
    ASSERT_TRUE(coin && run);
    EXPECT_EQ(run->labelNum->text(), "0");
    setAmount("4", 9);
    step();
    EXPECT_EQ(coin->labelNum->text(), "9");
    EXPECT_EQ(run->labelNum->text(), "0") << "the run's coins follow the main screen only";
    setAmount("5", 30);
    step();
    EXPECT_EQ(coin->labelNum->text(), "9");
    // The run counter ends on the total it was given, not on the store.
    run->showAddCoinEffect({0, 0, 0}, 12, 12);
    step(90);
    EXPECT_EQ(run->labelNum->text(), "12");
}

TEST_F(Counters, IconsLandingCloseTogetherSoundOnce) {
    auto* coin = place<CustomItemCoinChallenge>();
    ASSERT_TRUE(coin);
    coin->playSound();
    step(2);  // 0.033 s later
    coin->playSound();
    EXPECT_EQ(sounds, std::vector<std::string>{"10002"});
    step(4);
    coin->playSound();
    EXPECT_EQ(sounds.size(), 2u);
    // Six icons 0.05 s apart sound at most once per 0.05 s.
    sounds.clear();
    coin->showAddCoinEffect({0, 900, 0}, 6, 10);
    step(90);
    EXPECT_GE(sounds.size(), 3u);
    EXPECT_LE(sounds.size(), 6u);
}

TEST_F(Counters, EnergyShowsInfinityAndFollowsRegenerationWithoutAnEvent) {
    setAmount("5", 3);
    auto* energy = place<CustomItemEnergyChallenge>();
    ASSERT_TRUE(energy && energy->nodeAdIcon);
    EXPECT_EQ(energy->labelNum->text(), "3");
    mgrChallengeGame::bEnergyInfinite = true;
    setAmount("5", 4);
    step();
    EXPECT_EQ(energy->labelNum->text(), "∞");
    mgrChallengeGame::bEnergyInfinite = false;
    // A point regenerated behind the counter's back (no item event) shows within a second.
    items->m_data["5"].amount = 5;
    step(62);
    EXPECT_EQ(energy->labelNum->text(), "5");
    EXPECT_FALSE(energy->nodeAdIcon->visible());
    energy->setAdIconShow(true);
    EXPECT_TRUE(energy->nodeAdIcon->visible());
}

TEST_F(Counters, TheReadoutFollowsVideosButNotOtherItems) {
    setAmount("40", 0);
    auto* info = place<CustomRoleInfoChallenge>();
    ASSERT_TRUE(info && info->labelAtkNum && info->labelHpNum);
    std::string atk = info->labelAtkNum->text();
    EXPECT_EQ(atk, "攻击:" + std::to_string(mgrChallengeGame::getBaseAtkNum()));
    EXPECT_EQ(info->labelHpNum->text(), "血量:" + std::to_string(mgrChallengeGame::getBaseHpNum()));
    // The fixture's blessing 2 adds attack: a second video unlocks it.
    items->m_data["40"].amount = 2;
    setAmount("4", 1);
    step();
    EXPECT_EQ(info->labelAtkNum->text(), atk) << "another item leaves the readout alone";
    items->m_data["40"].amount = 1;
    setAmount("40", 2);  // the video's own change
    step();
    EXPECT_NE(info->labelAtkNum->text(), atk);
    EXPECT_EQ(info->labelAtkNum->text(), "攻击:" + std::to_string(mgrChallengeGame::getBaseAtkNum()));
}

TEST_F(Counters, APickupRaisesThePrizeBoxAtOnceAndFliesOneIcon) {
    mgrChallengeGame::stageGotEquipList = {1};
    auto* box = place<CustomItemStagePrizeBox>();
    ASSERT_TRUE(box && box->labelStageGotEquipNum);
    EXPECT_EQ(box->labelStageGotEquipNum->text(), "1");
    mgrChallengeGame::stageGotEquipList.push_back(2);
    box->showChangeCoinEff({10, 800, 0}, 1, 1005);
    EXPECT_EQ(box->labelStageGotEquipNum->text(), "2");
    step();
    EXPECT_EQ(flyingIcons(), 1);
    mgrChallengeGame::stageGotEquipList.clear();
    box->refreshShowNum();
    EXPECT_EQ(box->labelStageGotEquipNum->text(), "0");
}

}  // namespace
