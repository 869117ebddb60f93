/*
 * Covers two containers: Pool, which keeps reusable objects under string keys, and GQueue, a
 * ring-buffer queue that either grows or has a fixed size. Pool is a singleton, so its tests reset
 * it before and after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/GQueue.h"
#include "framework/core/Pool.h"

namespace {

struct Thing {
    int v = 0;
};
struct Other {};

TEST(Pool, LastPutFirstOutAndNoDuplicates) {
    Pool& p = Pool::Inst();
    p.reset();
    // On an empty key the flag decides between making a new object and returning null; the calls
    // below without it create one.
    EXPECT_NE(p.getByKey<Thing>("X", true), nullptr);
    EXPECT_EQ(p.getByKey<Thing>("X", false), nullptr);
    auto a = std::make_shared<Thing>(), b = std::make_shared<Thing>();
    p.putByKey("X", a);
    p.putByKey("X", b);
    p.putByKey("X", b);  // kept once
    EXPECT_EQ(p.count("X"), 2u);
    EXPECT_EQ(p.getByKey<Thing>("X"), b);
    EXPECT_EQ(p.getByKey<Thing>("X"), a);
    EXPECT_NE(p.getByKey<Thing>("X"), a);  // empty again: a new one
    p.reset();
}

TEST(Pool, WrongTypeUnderKeyIsRefusedAndClearPopsMostRecentFirst) {
    Pool& p = Pool::Inst();
    p.reset();
    p.putByKey("K", std::make_shared<Other>());
    EXPECT_EQ(p.getByKey<Thing>("K", false), nullptr);
    // The refused object stays in the pool instead of being lost.
    EXPECT_EQ(p.count("K"), 1u);
    for (int i = 1; i <= 3; ++i) {
        auto t = std::make_shared<Thing>();
        t->v = i;
        p.putByKey("C", t);
    }
    std::vector<int> order;
    p.clearByKey<Thing>("C", [&](std::shared_ptr<Thing> t) { order.push_back(t->v); });
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(p.count("C"), 0u);
    p.reset();
}

TEST(GQueue, GrowsKeepingOrderAlsoWhenWrapped) {
    GQueue<std::shared_ptr<int>> q;
    EXPECT_EQ(q.max(), 128);
    EXPECT_EQ(q.peek(), nullptr);
    EXPECT_EQ(q.dequeue(), nullptr);
    EXPECT_EQ(q.size(), 0);
    // Wrap the ring: push 100, pop 90, then fill past the growth point.
    int next = 0, expect = 0;
    for (; next < 100; ++next) q.enqueue(std::make_shared<int>(next));
    // Leaves 10 items near the end of the 128 slots, so the following pushes wrap around to the
    // start.
    for (int i = 0; i < 90; ++i) EXPECT_EQ(*q.dequeue(), expect++);
    while (q.size() < 127) q.enqueue(std::make_shared<int>(next++));
    EXPECT_EQ(q.max(), 128);
    q.enqueue(std::make_shared<int>(next++));  // the 128th element: one slot stays free
    // Growth is by half: 128 becomes 192, and later 192 becomes 288.
    EXPECT_EQ(q.max(), 192);
    EXPECT_EQ(*q.indexOf(0), expect);
    // indexOf takes a position counted from the front, not a value. With 90 items gone, position
    // 127 holds 90 + 127 = 217, the last number pushed.
    EXPECT_EQ(*q.indexOf(127), next - 1);
    EXPECT_EQ(q.indexOf(128), nullptr);
    EXPECT_EQ(q.indexOf(-1), nullptr);
    while (q.size() > 0) EXPECT_EQ(*q.dequeue(), expect++);
    EXPECT_EQ(expect, next);
    for (int i = 0; i < 200; ++i) q.enqueue(std::make_shared<int>(i));
    EXPECT_EQ(q.max(), 288);
    q.clear();
    EXPECT_EQ(q.size(), 0);
    EXPECT_EQ(q.peek(), nullptr);
}

TEST(GQueue, FixedQueueRefusesWhenFull) {
    GQueue<int> q(4);
    // Given a capacity, the queue fills all 4 places, unlike the growing one above.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.enqueue(i));
    EXPECT_FALSE(q.enqueue(4));
    EXPECT_EQ(q.dequeue(), 0);
    EXPECT_TRUE(q.enqueue(4));
    EXPECT_EQ(q.max(), 4);
    // Three billion does not fit a 32-bit int, so the length is clamped to the maximum.
    EXPECT_EQ(GQueue<int>::hugeLen(3000000000LL), GQueue<int>::MAX_ARRAY_SIZE);
}

}  // namespace
