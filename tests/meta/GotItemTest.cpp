/*
 * Checks that the reward dialog and the gift dialog pay once and call back once, however they are
 * left. A test opens a panel with a context holding the rewards or the callback, then reports a
 * finished video or clicks a button. It compares the item amounts, the level-1 pieces in the bag
 * and the number of callbacks. Grants are visible right after the click or video, while closing
 * needs stepped frames.
 */
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/services/SdkStruct.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/PanelChallengeAdGotEquip.h"
#include "meta/challenge/PanelChallengeGotItem.h"

namespace {

struct GotItem : ScreenFixture {
    // Reports a finished video without going through a button. Handlers run inside this call, so a
    // test can check the grant on its next line.
    static void videoWatched(const std::string& advId) {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{advId, "", false});
    }
    static int pieces(int equipId) {
        int n = 0;
        for (const auto& id : mgrEquip::getEquipLevelIdList()) {
            auto* e = mgrEquip::getEquipLevelDict().find(id);
            // find() returns a pointer to a stored pointer, so both are tested before the piece is
            // read. Pieces above level 1 are not counted.
            n += e && *e && (*e)->equipId == equipId && (*e)->level == 1;
        }
        return n;
    }
};

TEST_F(GotItem, TheVideoDoublesCoinsAndPiecesAndCallsBackOnce) {
    setAmount("4", 10);
    int calls = 0;
    // The triples read as id, type and count: 120 of item 4, then piece 1005 twice.
    PanelChallengeGotItemContext ctx{{{4, 1, 120}, {1005, 2, 1}, {1005, 2, 1}}, [&] { ++calls; }};
    auto* p = open<PanelChallengeGotItem>(ctx);
    ASSERT_TRUE(p && p->listReward && p->comItemCoin);
    ASSERT_EQ(p->listReward->numItems(), 3);
    auto* coinCell = dynamic_cast<CustomChallengeGotItem*>(p->listReward->getChildAt(0));
    ASSERT_TRUE(coinCell);
    EXPECT_EQ(coinCell->labelAmount->text(), "120");
    p->on_click_buttonAd();
    videoWatched("ad_double_got_reward_challenge");
    // 10 held plus twice 120 makes 250, and two pieces doubled make four.
    EXPECT_EQ(amount("4"), 250);
    EXPECT_EQ(pieces(1005), 4);
    EXPECT_EQ(calls, 1);
    step();
    EXPECT_EQ(flyingIcons(), 6 + 4) << "six coins, two pairs of pieces";
    // A late second success, or the take button while it closes, pays nothing more.
    videoWatched("ad_double_got_reward_challenge");
    p->on_click_buttonOk();
    EXPECT_EQ(amount("4"), 250);
    EXPECT_EQ(calls, 1);
    // Half a second is 30 frames, so 40 leave some room for the closing.
    step(40);
    EXPECT_EQ(Director::findPanel<PanelChallengeGotItem>(), nullptr) << "closed 0.5 s after the grant";
    EXPECT_EQ(pieces(1005), 4);
}

TEST_F(GotItem, TakingGrantsOnceAndAnotherVideoNameIsIgnored) {
    setAmount("4", 0);
    // The third entry has a type of 7, unlike the coins and pieces. It must not keep the other two
    // from being paid.
    PanelChallengeGotItemContext ctx{{{4, 1, 120}, {1001, 2, 1}, {9, 7, 5}}, nullptr};
    auto* p = open<PanelChallengeGotItem>(ctx);
    ASSERT_TRUE(p);
    videoWatched("ad_bless_challenge");
    EXPECT_EQ(amount("4"), 0);
    p->on_click_buttonOk();
    // No frame passes between the two clicks, so the panel is still open and has to refuse the
    // second grant itself.
    p->on_click_buttonOk();
    EXPECT_EQ(amount("4"), 120);
    EXPECT_EQ(pieces(1001), 1);
    EXPECT_TRUE(p->granted());
}

TEST_F(GotItem, AnInactiveVideoPointHidesTheButton) {
    // No advertisement table: the point is inactive.
    ASSERT_FALSE(mgrAdv::checkActive("ad_double_got_reward_challenge"));
    auto* p = open<PanelChallengeGotItem>(PanelChallengeGotItemContext{{{4, 1, 5}}, nullptr});
    ASSERT_TRUE(p && p->buttonAd);
    EXPECT_FALSE(p->buttonAd->visible());
}

TEST_F(GotItem, TheGiftClosedWithoutAVideoGivesNothingButCallsBack) {
    setAmount("50", 3);
    int calls = 0;
    auto* p = open<PanelChallengeAdGotEquip>(PanelChallengeAdGotEquipContext{[&] { ++calls; }});
    ASSERT_TRUE(p && p->comItem);
    // The panel draws the piece itself, so the test can only require that the id names a table
    // row.
    EXPECT_NE(db::get_challenge_equip_db(p->equipId), nullptr);
    EXPECT_EQ(p->comItem->labelLevel->text(), "Lv1");
    p->on_click_buttonClose();
    p->on_click_buttonClose();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(amount("50"), 3);
    EXPECT_TRUE(mgrEquip::getEquipLevelIdList().empty());
}

TEST_F(GotItem, TheGiftAfterTheVideoAddsThePieceAndSpendsAGift) {
    setAmount("50", 3);
    listen({BASE_MSG::MSG_ADD_EQUIP_SUC_CHALLENGE});
    int calls = 0;
    auto* p = open<PanelChallengeAdGotEquip>(PanelChallengeAdGotEquipContext{[&] { ++calls; }});
    ASSERT_TRUE(p);
    // The piece differs from draw to draw, so its id is taken from the panel instead of being
    // written into the test.
    int equipId = p->equipId;
    videoWatched("ad_got_equip_challenge");
    EXPECT_EQ(pieces(equipId), 1);
    EXPECT_EQ(amount("50"), 2);
    EXPECT_EQ(calls, 1);
    step(40);
    EXPECT_EQ(count(BASE_MSG::MSG_ADD_EQUIP_SUC_CHALLENGE), 1);
    EXPECT_EQ(Director::findPanel<PanelChallengeAdGotEquip>(), nullptr);
}

TEST_F(GotItem, AGiftDrawNamingNoRowOffersNothing) {
    Json t = challenge_fixture::tables();
    // An empty equipIdArr leaves nothing to draw. The panel then closes by itself, but still calls
    // back so that its caller can go on.
    t["challenge_ad_got_equip_config_db"] = {{"1", {{"id", "1"}, {"equipIdArr", Json::array()}}}};
    loadTables(t);
    int calls = 0;
    Director::openPanel<PanelChallengeAdGotEquip>(PanelChallengeAdGotEquipContext{[&] { ++calls; }});
    step(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Director::findPanel<PanelChallengeAdGotEquip>(), nullptr);
    EXPECT_TRUE(mgrEquip::getEquipLevelIdList().empty());
}

TEST_F(GotItem, TheStateManagersOpenerShowsTheGiftWithItsCallback) {
    ASSERT_TRUE(mgrChallengeGame::openAdGotEquip);
    int calls = 0;
    mgrChallengeGame::openAdGotEquip([&] { ++calls; });
    // The opener hands back no panel, so the test gives it a second to load and then looks it up
    // by type.
    step(60);
    auto* p = Director::findPanel<PanelChallengeAdGotEquip>();
    ASSERT_NE(p, nullptr);
    p->on_click_buttonClose();
    EXPECT_EQ(calls, 1);
}

}  // namespace
