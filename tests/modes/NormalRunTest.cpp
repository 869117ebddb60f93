/*
 * Checks a throttle that passes only when strictly more than the interval has gone by since the
 * caller's stamp; a pass moves the stamp to now, a refusal leaves it.
 */
#include "NormalFixture.h"

namespace {

using NormalRunTest = NormalFixture;

TEST_F(NormalRunTest, ThrottlePassesOncePerIntervalAndStampsTheTime) {
    float last = 0;
    runFor(0.1);  // exactly the interval: not more
    EXPECT_FALSE(NormalRun::throttle(last, 0.1f));
    EXPECT_EQ(last, 0.f);
    step();
    EXPECT_TRUE(NormalRun::throttle(last, 0.1f));
    EXPECT_FLOAT_EQ(last, NormalRun::now());
    EXPECT_FALSE(NormalRun::throttle(last, 0.1f));  // same moment
    runFor(0.05);
    EXPECT_FALSE(NormalRun::throttle(last, 0.1f));
    runFor(0.1);
    EXPECT_TRUE(NormalRun::throttle(last, 0.1f));
}

}  // namespace
