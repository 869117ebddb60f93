/*
 * Checks the small helpers the run modes share: a time throttle, reading event payloads as text,
 * strict number parsing and copying scene objects. The throttle keeps no state of its own; the
 * caller holds the time of the last pass and hands it in each time.
 */
#include "SharedFixture.h"
#include "modes/shared/RunUtil.h"

namespace {

using RunUtilTest = SharedFixture;

TEST_F(RunUtilTest, ThrottlePassesOncePerIntervalAndStampsTheTime) {
    float last = 0;
    runFor(0.1);  // exactly the interval: not more
    EXPECT_FALSE(RunUtil::throttle(last, 0.1f));
    EXPECT_EQ(last, 0.f);
    // One frame beyond the interval is enough, as the throttle asks for more than 0.1 s.
    step();
    EXPECT_TRUE(RunUtil::throttle(last, 0.1f));
    EXPECT_FLOAT_EQ(last, RunUtil::now());
    EXPECT_FALSE(RunUtil::throttle(last, 0.1f));  // same moment
    runFor(0.05);
    EXPECT_FALSE(RunUtil::throttle(last, 0.1f));
    // Three frames and then six make 0.15 s since the last pass; the refused call in between did
    // not move the stamp.
    runFor(0.1);
    EXPECT_TRUE(RunUtil::throttle(last, 0.1f));
}

TEST_F(RunUtilTest, PayloadsReadAsTextAndOnlyWholeNumbersParse) {
    EXPECT_EQ(RunUtil::textPayload(std::any(std::string("12"))), "12");
    EXPECT_EQ(RunUtil::textPayload(std::any(7)), "7");
    // A type other than text or int gives empty text and does not throw.
    EXPECT_EQ(RunUtil::textPayload(std::any(2.5)), "");
    EXPECT_EQ(RunUtil::textPayload(std::any()), "");
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42}, {"-3", true, -3}, {"", false, 0}, {"4x", false, 0}, {"99999999999", false, 0}};
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(RunUtil::parseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(RunUtilTest, ACopyKeepsTheSubtreeAndZSnapsToTheParentsPlane) {
    engine::SceneObject* a = make("a");
    make("child", a)->setLocalPosition(glm::vec3(1, 2, 3));
    engine::SceneObject* parent = make("parent");
    engine::SceneObject* copy = RunUtil::cloneObject(a, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->child(0)->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(RunUtil::cloneObject(nullptr, parent), nullptr);
    // Only z goes to 0, the parent's plane; x and y are kept.
    RunUtil::snapLocalZ(copy->child(0));
    EXPECT_EQ(copy->child(0)->localPosition(), glm::vec3(1, 2, 0));
    EXPECT_FALSE(RunUtil::playAnim(copy, "idle"));  // no animator
}

}  // namespace
