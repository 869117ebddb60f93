/*
 * Steps one hero through a series of gate times to check when GateDebounce::pass lets a gate act.
 */
#include <gtest/gtest.h>

#include "modes/shared/GateDebounce.h"

namespace {

struct AnyHero {
    float lastTriggerDoorTime = 0;
    float triggerDoorInterval = 0.5f;
};

TEST(GateDebounceTest, AGateActsHalfASecondAfterTheLastOneThatActedOnTheSameHero) {
    AnyHero hero, other;
    struct Case {
        float now;
        bool passes;
    } cases[] = {{0.4f, false}, {0.5f, true}, {0.9f, false}, {1.0f, true}, {3.0f, true}};
    // The refusal at 0.9 leaves the stamp at 0.5, so 1.0 passes; a refusal that restamped would
    // block it.
    for (const auto& c : cases) EXPECT_EQ(GateDebounce::pass(hero, c.now), c.passes) << c.now;
    EXPECT_FLOAT_EQ(hero.lastTriggerDoorTime, 3.0f);
    EXPECT_TRUE(GateDebounce::pass(other, 0.6f));  // each hero has its own stamp
}

}  // namespace
