// The four flows that mark a reward before its dialog is taken (sign-in day, box 1 for coins, box 2 for
// a video, the lobby's sweep): a restart from the record saved at any step finds the reward either
// still offered or granted with its mark, never neither and never twice.
#include <functional>

#include "engine/scene/Scene.h"
#include "engine/ui/List.h"
#include "framework/core/BASE_MSG.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeShop.h"
#include "meta/challenge/PanelChallengeSign.h"
#include "modes/shared/RunAssets.h"

namespace {

struct RewardClaim : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        Json t = screenTables();
        for (auto& [id, row] : t["challenge_stage_db"].items()) {
            row["prefab"] = "stage" + id;
            row["bossId"] = 101;
            row["saoDangCoinArr"] = {10, 11};
            row["saoDangEquipArr"] = {2, 3};
        }
        t["challenge_hit_item_db"] = {{"101", {{"id", "101"}, {"prefab", "boss101"}, {"hubBossScale", 100}}}};
        loadTables(t);
        RunAssets::setSource([](const std::string& key) -> RunAssets::TemplatePtr {
            return RunAssets::fromBuilder(key, [key](engine::SceneObject* parent) {
                // A stage stands on something: an empty template is refused.
                engine::SceneObject* o = engine::Scene::instance().createObject(key, parent);
                engine::Scene::instance().createObject("ground", o);
                return o;
            });
        });
        mgrChallengeGame::curShowStageId = 3;
        mgrChallengeGame::setStageId("2");
        setAmount("5", 30);
        setAmount("20", 2);
        setAmount("4", 5000);
        mgrChallengeShop::tick();
    }
    void TearDown() override {
        RunAssets::setSource(nullptr);
        PanelChallengeMain::resetHooks();
        ScreenFixture::TearDown();
    }
    int pieces() { return static_cast<int>(mgrEquip::getEquipLevelIdList().size()); }
    // What a restart reads back: the record as last saved, every store loaded from it.
    void restart() {
        restartRecord();
        items->loadRecord();
        mgrEquip::loadRecord();
        mgrChallengeSign::loadRecord();
        mgrChallengeShop::loadRecord();
    }
};

struct Flow {
    const char* name;
    // Marks the reward and opens its dialog.
    std::function<void(RewardClaim&)> claim;
    // The mark is in the store (the day signed, the box opened, the sweep counted).
    std::function<bool()> marked;
    int price;  // coins the flow takes
};

const Flow flows[] = {
    {"sign-in day 1",
     [](RewardClaim& f) {
         auto* p = f.open<PanelChallengeSign>();
         ASSERT_TRUE(p && p->listSign);
         auto* cell = dynamic_cast<CustomChallgenSignItem*>(p->listSign->getChildAt(0));
         ASSERT_TRUE(cell);
         cell->on_click_buttonCanReceive();
     },
     [] { return mgrChallengeSign::get7Signin().count == 1 && mgrChallengeSign::getSignState(1) == 2; }, 0},
    {"box 1 for coins",
     [](RewardClaim& f) {
         auto* p = f.open<PanelChallengeShop>();
         ASSERT_TRUE(p);
         p->on_click_buttonBox1();
     },
     [] { return mgrChallengeShop::getBoxReceivedState(1) == 1; }, 3000},
    {"box 2 for a video",
     [](RewardClaim& f) {
         ASSERT_TRUE(f.open<PanelChallengeShop>());
         ScreenFixture::video("ad_get_shop_box_equip_challenge");
     },
     [] { return mgrChallengeShop::getBoxReceivedState(2) == 1; }, 0},
    {"the lobby's sweep",
     [](RewardClaim& f) {
         ASSERT_TRUE(f.open<PanelChallengeMain>());
         f.step(3);
         KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC,
                                             AdvUserData{"sao_dang_stage_challenge", "2", false});
     },
     [] { return mItem::Inst->getItemAmount("20") == 1; }, 0},
};

// The reward the open dialog holds: its coins and pieces.
std::pair<int, int> shownReward() {
    auto* got = Director::findPanel<PanelChallengeGotItem>();
    if (!got) return {-1, -1};
    int coins = 0, pieces = 0;
    for (const auto& e : got->ctx.rewardList) {
        if (e.type == 1) coins += e.amount;
        if (e.type == 2) ++pieces;
    }
    return {coins, pieces};
}

enum class Then { Crash, Take, Video };

TEST_F(RewardClaim, ARestartAtAnyStepFindsTheRewardOfferedOrGrantedNeverNeitherNorTwice) {
    const std::pair<Then, const char*> ends[] = {
        {Then::Crash, "restart with the dialog open"}, {Then::Take, "taken"}, {Then::Video, "doubled"}};
    for (const Flow& flow : flows) {
        for (const auto& [then, endName] : ends) {
            SCOPED_TRACE(std::string(flow.name) + ", " + endName);
            TearDown();
            SetUp();
            int coins0 = amount("4"), pieces0 = pieces();
            // A restart before the claim: nothing marked, nothing paid, still offered.
            restart();
            EXPECT_FALSE(flow.marked());
            EXPECT_EQ(amount("4"), coins0);
            EXPECT_EQ(pieces(), pieces0);

            flow.claim(*this);
            step(60);
            auto [coins, got] = shownReward();
            ASSERT_GE(coins, 0) << "the dialog opened";
            ASSERT_GT(coins + got, 0);
            int times = 1;
            if (then != Then::Crash) {
                auto* dialog = Director::findPanel<PanelChallengeGotItem>();
                ASSERT_TRUE(dialog);
                if (then == Then::Take) {
                    dialog->on_click_buttonOk();
                } else {
                    video(dialog->advId);
                    times = 2;
                }
                // A second press and a late video pay nothing more.
                dialog->on_click_buttonOk();
                video(dialog->advId);
                step(40);
            }
            restart();
            EXPECT_TRUE(flow.marked()) << "the mark is saved";
            EXPECT_EQ(amount("4"), coins0 - flow.price + times * coins);
            EXPECT_EQ(pieces(), pieces0 + times * got);
            // Once more from the same record: nothing comes twice.
            restart();
            EXPECT_EQ(amount("4"), coins0 - flow.price + times * coins);
            EXPECT_EQ(pieces(), pieces0 + times * got);
        }
    }
}

}  // namespace
