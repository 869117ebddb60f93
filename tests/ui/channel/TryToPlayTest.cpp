/*
 * Covers the list of games to try, its items and the separate icon for a single game. Opening the
 * panel asks the host for a list; send plays the host's answer, and each receiver keeps only lists
 * of its own type. A tap on an item shows up as a log line for the jump, after which the panel
 * closes.
 */
#include "ChannelFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Group.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "ui/common/CustomTryPlayWechat.h"
#include "ui/common/PanelTryToPlay.h"
#include "ui/common/ViewJumpGameSingle.h"

namespace {

struct TryToPlayTest : ChannelFixture {
    static void send(const SdkStruct::R_openJumpGame& r) { mgrSdk::onOpenJumpResult(r); }
    // Gives null when the child is of another class, so a test checks the result before using it.
    static CustomTryPlayWechat* item(PanelTryToPlay* p, int i) {
        return dynamic_cast<CustomTryPlayWechat*>(p->list->getChildAt(i));
    }
};

TEST_F(TryToPlayTest, KeepsTheFirstNonEmptyRewardListAndJumpsToTheTappedGame) {
    auto* p = open<PanelTryToPlay>();
    ASSERT_TRUE(p->isLoaded());
    ASSERT_NE(p->list, nullptr);
    auto asked = fake->sentNamed("/c/openJump");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["data"]["type"], "reward");
    EXPECT_EQ(p->list->numItems(), 0);

    send(jumpList("reward", 0));  // an empty list does not count as the first
    EXPECT_EQ(p->list->numItems(), 0);
    send(jumpList("reward", 3));
    ASSERT_EQ(p->list->numItems(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(item(p, i), nullptr) << i;
        EXPECT_EQ(item(p, i)->dataIndex, i);
        EXPECT_EQ(item(p, i)->loaderIcon->url(), "http://127.0.0.1:1/reward" + std::to_string(i) + ".png");
    }
    // A list is already kept, so this later one of a single game is dropped and the three items
    // stay.
    send(jumpList("reward", 1));
    EXPECT_EQ(p->list->numItems(), 3);
    EXPECT_EQ(p->datas.size(), 3u);

    tap(item(p, 2));
    EXPECT_TRUE(logged("jumpOtherGame:reward2"));
    frames(30);
    EXPECT_EQ(Director::findPanel<PanelTryToPlay>(), nullptr);
}

TEST_F(TryToPlayTest, PanelAndIconEachTakeOnlyTheirOwnListType) {
    auto* view = engine::ui::Root::instance().add(std::make_unique<ViewJumpGameSingle>());
    view->create(nullptr);
    auto* p = open<PanelTryToPlay>();
    send(jumpList("reward", 2));
    // Both receivers exist before either list is sent, so each sees both. The lists differ in
    // length, 2 and 3, so a mix-up would show in the sizes as well as in the names.
    send(jumpList("single", 3));
    ASSERT_EQ(p->datas.size(), 2u);
    EXPECT_EQ(p->datas[0].index, "reward0");
    ASSERT_EQ(view->datas.size(), 3u);
    EXPECT_EQ(view->datas[0].index, "single0");
    EXPECT_TRUE(view->visible());
}

TEST_F(TryToPlayTest, ItemShowsTheFirstRewardUntilReceived) {
    struct Case {
        std::vector<std::vector<int>> rewards;
        bool received;
        bool groupShown;
        const char* amount;
    };
    // A reward is an item id followed by an amount, and the label takes the amount of the first.
    // Once received, the group is hidden but the label still holds 120. An entry without an
    // amount, {1}, counts as no reward.
    const Case cases[] = {
        {{{1, 120}}, false, true, "120"},
        {{{1, 120}, {2, 5}}, true, false, "120"},
        {{}, false, false, ""},
        {{{1}}, false, false, ""},
    };
    for (const auto& c : cases) {
        // node owns the item and lives for one round, so no case sees what the one before it left
        // behind.
        auto node = engine::ui::Package::createObjectFromUrl("ui://channel/CustomTryPlayWechat");
        auto* it = dynamic_cast<CustomTryPlayWechat*>(node.get());
        ASSERT_NE(it, nullptr);
        ASSERT_NE(it->groupReward, nullptr);
        it->setGameInfo("http://127.0.0.1:1/a.png", c.rewards, c.received);
        EXPECT_EQ(it->groupReward->visible(), c.groupShown) << c.amount << c.received;
        EXPECT_EQ(it->labelItemAmount->text(), c.amount);
        EXPECT_EQ(it->loaderIcon->url(), "http://127.0.0.1:1/a.png");
    }
}

TEST_F(TryToPlayTest, CloseButtonClosesWithoutJumping) {
    auto* p = open<PanelTryToPlay>();
    send(jumpList("reward", 1));
    tap(p->button_close);
    frames(30);
    EXPECT_EQ(Director::findPanel<PanelTryToPlay>(), nullptr);
    // A game was there to jump to, so the missing log line shows that closing does not start it.
    EXPECT_FALSE(logged("jumpOtherGame:reward0"));
}

}  // namespace
