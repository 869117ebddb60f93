#include <gtest/gtest.h>

#include "modes/shared/VolleyPattern.h"

namespace {

TEST(VolleyPatternTest, CountsOutsideTheTableAreEmptyOrTwelve) {
    EXPECT_TRUE(VolleyPattern::forCount(0).empty());
    EXPECT_TRUE(VolleyPattern::forCount(-2).empty());
    EXPECT_EQ(VolleyPattern::forCount(13).size(), 12u);
}

TEST(VolleyPatternTest, SmallVolleysHaveTheirOwnRows) {
    struct Case {
        int n;
        std::vector<VolleyShot> shots;
    } cases[] = {
        {1, {{0, 0, false}}},
        {2, {{0, 0.2f, false}, {0, -0.2f, false}}},
        {3, {{-5, 0.2f, true}, {0, 0, false}, {5, -0.2f, true}}},
        {5, {{-3, 0.2f, true}, {3, 0.2f, false}, {-3, -0.2f, true}, {3, -0.2f, false}, {-3, 0.2f, true}}},
    };
    for (const auto& c : cases) {
        auto got = VolleyPattern::forCount(c.n);
        ASSERT_EQ(got.size(), c.shots.size()) << c.n;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].yaw, c.shots[i].yaw) << c.n << " " << i;
            EXPECT_FLOAT_EQ(got[i].xOffset, c.shots[i].xOffset) << c.n << " " << i;
            EXPECT_EQ(got[i].delayed, c.shots[i].delayed) << c.n << " " << i;
        }
    }
}

}  // namespace
