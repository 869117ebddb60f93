#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/CustomItemStageRoleLevel.h"

namespace {

// Levels "0".."3" at 0, 10, 20 and 40 points, each with its two name images.
struct RoleLevelBar : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        Json t = screenTables();
        Json roles = Json::object();
        int points[] = {0, 10, 20, 40};
        for (int n = 0; n < 4; ++n)
            roles[std::to_string(n)] = {{"id", std::to_string(n)},
                                        {"point", points[n]},
                                        {"levelNameIcon", "ui://x/lv" + std::to_string(n)},
                                        {"modaoLevelNameIcon", "ui://x/mo" + std::to_string(n)}};
        t["challenge_role_level_up_db"] = roles;
        loadTables(t);
    }
    void points(int p) {
        mgrChallengeGame::roleLevelPoint = p;
        const auto* row = mgrChallengeGame::getCurrRoleLvData();
        mgrChallengeGame::roleLevel = row ? std::stoi(row->id) : 0;
    }
};

TEST_F(RoleLevelBar, FillsTheStepTowardTheNextLevel) {
    struct Case {
        int points;
        bool wrongWay;
        std::string icon;
        float percent;
        bool tween;
    };
    for (const Case& c : {Case{0, false, "ui://x/lv1", 0, false},     // run start: level 1's icon, empty
                          Case{5, false, "ui://x/lv1", 50, true},     // halfway to level 1
                          Case{10, false, "ui://x/lv2", 0, true},     // at a threshold: 0 % of the next step
                          Case{15, true, "ui://x/mo2", 50, true},     // the demon way's image
                          Case{30, false, "ui://x/lv3", 50, true},    // a longer step
                          Case{40, false, "ui://x/lv3", 100, false},  // top level: its own icon, full
                          Case{99, true, "ui://x/mo3", 100, false}}) {
        points(c.points);
        mgrChallengeGame::bWrongWay = c.wrongWay;
        RoleLevelFill f = CustomItemStageRoleLevel::fillOf(CustomItemStageRoleLevel::challengeState());
        EXPECT_EQ(f.icon, c.icon) << c.points;
        EXPECT_FLOAT_EQ(f.percent, c.percent) << c.points;
        EXPECT_EQ(f.tween, c.tween) << c.points;
    }
}

TEST_F(RoleLevelBar, TwoLevelsAtEqualPointsGiveAFullBar) {
    // Another table through the same fill: level 1 needs as many points as level 0.
    RoleLevelState s;
    s.rowCount = 3;
    s.roleLevel = 0;
    s.roleLevelPoint = 4;
    s.current = RoleLevelStep{4, "a", "b"};
    s.rowOf = [](int id) -> std::optional<RoleLevelStep> {
        if (id == 1) return RoleLevelStep{4, "c", "d"};
        return std::nullopt;
    };
    RoleLevelFill f = CustomItemStageRoleLevel::fillOf(s);
    EXPECT_EQ(f.icon, "c");
    EXPECT_FLOAT_EQ(f.percent, 100);
    // No table at all: nothing to show, no crash.
    f = CustomItemStageRoleLevel::fillOf(RoleLevelState{});
    EXPECT_FLOAT_EQ(f.percent, 100);
    EXPECT_EQ(f.icon, "");
}

// (A gain's flying icons and refill: RoleLevelBarGainTest, shared with the arena's bar.)
TEST_F(RoleLevelBar, TheWrongWaySwitchesTheImageAndAResetEmptiesTheBar) {
    points(21);
    auto w = widget<CustomItemStageRoleLevel>();
    ASSERT_TRUE(w && w->progressRoleLevel && w->loaderLevelIcon);
    auto* bar = Director::getLayer(PANEL_LAYER::UI)->add(std::move(w));
    EXPECT_EQ(bar->loaderLevelIcon->url(), "ui://x/lv3");
    // The wrong way switches the image without a point change.
    mgrChallengeGame::bWrongWay = true;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    EXPECT_EQ(bar->loaderLevelIcon->url(), "ui://x/mo3");
    bar->resetValue();
    EXPECT_DOUBLE_EQ(bar->progressRoleLevel->value(), 0);
}

}  // namespace
