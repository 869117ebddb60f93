// The challenge run's and the arena's role-level bars take a gain the same way: one flying icon a
// point (at least one, at most six) and the bar refilled to the share of the step reached.
#include <ostream>
#include <utility>
#include <vector>

#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "meta/ScreenFixture.h"
#include "meta/challenge/CustomItemStageRoleLevel.h"
#include "modes/vedidov/CustomItemStageRoleLevelVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace {

// The gains of a case are played in order on one bar, so the points add up: 0, 1, 21 for Challenge
// and 0, 10, 13 for Arena. startIcon is expected at 0 points; endIcon and endValue are checked
// once, after the last gain, and endValue is a percentage of the step.
struct BarCase {
    const char* name;
    bool arena;
    const char* startIcon;
    glm::vec3 from;                          // where the gain happens, design pixels
    std::vector<std::pair<int, int>> gains;  // points added, icons flying
    const char* endIcon;
    double endValue;
    // googletest finds this friend by argument-dependent lookup, so a failing case is printed by
    // its name and not as raw bytes.
    friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

// The challenge levels "0".."3" at 0, 10, 20 and 40 points; the arena's "1".."3" at 0, 10 and 30.
struct RoleLevelBarGain : ScreenFixture, ::testing::WithParamInterface<BarCase> {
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
        Json arena = Json::object();
        int at[] = {0, 10, 30};
        for (int n = 1; n <= 3; ++n)
            arena[std::to_string(n)] = {{"id", std::to_string(n)},
                                        {"point", at[n - 1]},
                                        {"baseAtkRatio", 1.0},
                                        {"levelNameIcon", "ui://x/lv" + std::to_string(n)},
                                        {"modaoLevelNameIcon", "ui://x/mo" + std::to_string(n)}};
        t["challenge_mao_shan_role_level_up_atk_level_db"] = arena;
        loadTables(t);
        // The base SetUp has already called registerClass, before the arena's class was provided,
        // so it is called again after provide.
        RegisterFui::provide<CustomItemStageRoleLevelVedIdov>(CustomItemStageRoleLevelVedIdov::URL);
        RegisterFui::registerClass();
    }
    // Puts the run at p points without playing a gain. The points go in first and the level is
    // taken from the row they select, which keeps the two in agreement: 21 points in the challenge
    // select row "2". With no row the level falls back to 0.
    void points(int p) const {
        if (GetParam().arena) {
            using M = mgrChallengeVedIdovGame;
            M::roleLevelPoint = p;
            const auto* row = M::getCurrRoleLvData();
            M::roleLevel = row ? std::stoi(row->id) : 0;
        } else {
            mgrChallengeGame::roleLevelPoint = p;
            const auto* row = mgrChallengeGame::getCurrRoleLvData();
            mgrChallengeGame::roleLevel = row ? std::stoi(row->id) : 0;
        }
    }
    // Builds the case's bar and moves it into the UI layer, which owns it from then on; the caller
    // only borrows the pointer. A bar lacking one of the parts the test reads gives null, so the
    // test's assertion stops before dereferencing it.
    CustomItemStageRoleLevel* addBar() {
        std::unique_ptr<CustomItemStageRoleLevel> w;
        if (GetParam().arena)
            w = widget<CustomItemStageRoleLevelVedIdov>();
        else
            w = widget<CustomItemStageRoleLevel>();
        if (!w || !w->progressRoleLevel || !w->loaderLevelIcon || !w->nodeIcon) return nullptr;
        return Director::getLayer(PANEL_LAYER::UI)->add(std::move(w));
    }
};

TEST_P(RoleLevelBarGain, AGainFliesOneToSixIconsAndRefillsTheBar) {
    const BarCase& c = GetParam();
    points(0);
    auto* bar = addBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->loaderLevelIcon->url(), c.startIcon);
    EXPECT_DOUBLE_EQ(bar->progressRoleLevel->value(), 0);
    int total = 0;
    for (auto [add, icons] : c.gains) {
        total += add;
        // The state must hold the new total before the effect plays, as the bar shows the level
        // reached. The challenge's gain of 20 goes from 1 to 21 and so crosses the thresholds at
        // 10 and 20 in one call.
        points(total);
        bar->showChangeCoinEff(c.from, add, total);
        step();
        EXPECT_EQ(flyingIcons(), icons) << add;
        // Collected while the icons are still on a layer, since iconsInFlight walks the layers and
        // no longer finds them after landing. Weak references let the test look at them later
        // without owning them.
        std::vector<engine::WeakRef<IconAnim>> flying;
        for (IconAnim* icon : iconsInFlight()) flying.emplace_back(icon);
        step(90);
        EXPECT_EQ(flyingIcons(), 0);
        // They land at half size (pooled, so still alive).
        int landed = 0;
        for (const auto& icon : flying)
            if (IconAnim* i = icon.get()) {
                ++landed;
                EXPECT_NEAR(i->scaleX(), 0.5f, 1e-4) << add;
            }
        // An icon destroyed on landing would skip the scale check above unnoticed; this count
        // makes that a failure.
        EXPECT_EQ(landed, icons);
    }
    EXPECT_EQ(bar->loaderLevelIcon->url(), c.endIcon);
    EXPECT_NEAR(bar->progressRoleLevel->value(), c.endValue, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, RoleLevelBarGain,
    ::testing::Values(
        // 21 points: level 2 reached, (21 - 20) / (40 - 20) of the next step.
        BarCase{"Challenge", false, "ui://x/lv1", {20, 900, 0}, {{0, 1}, {1, 1}, {20, 6}}, "ui://x/lv3", 5},
        // 13 points: (13 - 10) / (30 - 10).
        BarCase{"Arena", true, "ui://x/lv2", {288, 700, 0}, {{0, 1}, {10, 6}, {3, 3}}, "ui://x/lv3", 15}),
    [](const ::testing::TestParamInfo<BarCase>& i) { return std::string(i.param.name); });

}  // namespace
