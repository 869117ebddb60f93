// The arena's role-level bar on the arena's role rows "1" (0 points), "2" (10) and "3" (30).
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "meta/ScreenFixture.h"
#include "modes/vedidov/CustomItemStageRoleLevelVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace {

using M = mgrChallengeVedIdovGame;

struct ArenaRoleLevelBar : ScreenFixture {
    CustomItemStageRoleLevelVedIdov* bar = nullptr;

    void SetUp() override {
        ScreenFixture::SetUp();
        Json t = screenTables();
        Json rows = Json::object();
        int at[] = {0, 10, 30};
        for (int n = 1; n <= 3; ++n)
            rows[std::to_string(n)] = {{"id", std::to_string(n)},
                                       {"point", at[n - 1]},
                                       {"baseAtkRatio", 1.0},
                                       {"levelNameIcon", "ui://x/lv" + std::to_string(n)},
                                       {"modaoLevelNameIcon", "ui://x/mo" + std::to_string(n)}};
        t["challenge_mao_shan_role_level_up_atk_level_db"] = rows;
        loadTables(t);
        RegisterFui::provide<CustomItemStageRoleLevelVedIdov>(CustomItemStageRoleLevelVedIdov::URL);
        RegisterFui::registerClass();
        points(0);
        auto w = widget<CustomItemStageRoleLevelVedIdov>();
        ASSERT_TRUE(w && w->progressRoleLevel && w->loaderLevelIcon && w->nodeIcon);
        bar = Director::getLayer(PANEL_LAYER::UI)->add(std::move(w));
    }
    static void points(int p) {
        M::roleLevelPoint = p;
        const auto* row = M::getCurrRoleLvData();
        M::roleLevel = row ? std::stoi(row->id) : 0;
    }
    std::string icon() const { return bar->loaderLevelIcon->url(); }
    double value() const { return bar->progressRoleLevel->value(); }
};

TEST_F(ArenaRoleLevelBar, TheBarTweensToTheStepsShareAndIsFullAtOnceAtTheLastLevel) {
    // The start of a run: no points, no tween.
    EXPECT_EQ(icon(), "ui://x/lv2");
    EXPECT_DOUBLE_EQ(value(), 0);
    points(20);  // level 2: halfway from 10 to 30
    bar->fillData();
    EXPECT_EQ(icon(), "ui://x/lv3");
    EXPECT_LT(value(), 50);
    step(40);
    EXPECT_NEAR(value(), 50, 1e-3);
    points(35);  // the last level: its own row is the next one
    bar->fillData();
    EXPECT_EQ(icon(), "ui://x/lv3");
    EXPECT_DOUBLE_EQ(value(), 100);
    points(0);
    bar->fillData();
    EXPECT_DOUBLE_EQ(value(), 0);
}

TEST_F(ArenaRoleLevelBar, OnlyTheDemonWaySwitchesTheIcon) {
    M::bRightWay = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
    EXPECT_EQ(icon(), "ui://x/lv2");
    M::bWrongWay = true;
    M::bRightWay = false;
    // The way chosen but the bar not told: it waits for the way event.
    EXPECT_EQ(icon(), "ui://x/lv2");
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
    EXPECT_EQ(icon(), "ui://x/mo2");
}

// (A gain's flying icons and refill: RoleLevelBarGainTest, shared with the challenge run's bar.)

}  // namespace
