// The hurt boxes' hit schedule by node kind, and the floating damage number's pool round.
#include <vector>

#include "SharedFixture.h"
#include "modes/shared/HurtBox.h"
#include "modes/shared/HurtNumber.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/ScenePool.h"
#include "ui/common/CustomNumberScript.h"

namespace {

class HurtBoxTest : public SharedFixture {};

// Each row runs one hit and compares the damage dealt during the call with the damage that comes
// later. Kind 4 deals a fifth of the hurt, rounded, five times, so the parts need not add up to
// it: 12 / 5 = 2.4 gives five hits of 2, 8 / 5 = 1.6 also gives 2, and 2 / 5 = 0.4 gives five hits
// of 0.
TEST_F(HurtBoxTest, KindsOneToThreeHitWholeAndKindFourInFiveRoundedParts) {
    struct Case {
        int kind, hurt;
        std::vector<int> now, later;
        bool deals;
    } cases[] = {
        {1, 9, {9}, {}, true},
        {2, 9, {9}, {}, true},
        {3, 9, {}, {9}, true},
        {4, 12, {}, {2, 2, 2, 2, 2}, true},
        {4, 7, {}, {1, 1, 1, 1, 1}, true},
        {4, 8, {}, {2, 2, 2, 2, 2}, true},
        {4, 2, {}, {0, 0, 0, 0, 0}, true},
        {4, 25, {}, {5, 5, 5, 5, 5}, true},
        {5, 9, {}, {}, false},
        {0, 9, {}, {}, false},
    };
    for (const auto& c : cases) {
        engine::SceneObject* target = make("target");
        std::vector<int> hits;
        bool deals = PropHurtBox::dealByKind(c.kind, c.hurt, target, [&](int h) { hits.push_back(h); });
        EXPECT_EQ(deals, c.deals) << c.kind;
        EXPECT_EQ(hits, c.now) << c.kind << " " << c.hurt;
        // Emptied so that the next check sees only delayed hits.
        hits.clear();
        // Must outlast the five hits 0.2 s apart, because the callback writes into this round's
        // local vector.
        runFor(1.4);
        EXPECT_EQ(hits, c.later) << c.kind << " " << c.hurt;
        target->destroyImmediate();
    }
}

TEST_F(HurtBoxTest, KindThreeWaitsTweenTimeAndKindFourRemovesItsNodeAfterTheFifthHit) {
    engine::SceneObject* target = make("target");
    engine::SceneObject* node = make("node");
    // The weak reference turns false once the node is destroyed, which a raw pointer could not
    // show.
    engine::WeakRef<engine::SceneObject> nodeRef(node);
    std::vector<float> at;
    PropHurtBox::dealByKind(4, 10, target, [&](int) { at.push_back(RunUtil::now()); }, node);
    runFor(0.25);
    // With 0.2 s between hits, 0.25 s has room for two at the earliest, at 0 and 0.2.
    ASSERT_LE(at.size(), 2u);
    EXPECT_TRUE(nodeRef);
    runFor(1.0);
    ASSERT_EQ(at.size(), 5u);
    // The tolerance is a little over one frame (1/60 s, about 0.017), since a hit can only land on
    // a frame.
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.2f, 0.02f);
    EXPECT_FALSE(nodeRef);

    // Paused tweens hold a kind-3 hit; a target gone drops it.
    int got = 0;
    PropHurtBox::dealByKind(3, 4, target, [&](int h) { got += h; });
    // Paused before any frame has run, so the hit is still pending.
    engine::Tweens::pauseAll();
    runFor(0.5);
    EXPECT_EQ(got, 0);
    engine::Tweens::playAll();
    runFor(0.3);
    EXPECT_EQ(got, 4);
    PropHurtBox::dealByKind(3, 4, target, [&](int h) { got += h; });
    target->destroyImmediate();
    runFor(0.5);
    EXPECT_EQ(got, 4);
}

TEST_F(HurtBoxTest, TheDamageNumberShowsRisesAndGoesBackToItsPoolForTheNextHit) {
    int built = 0;
    // Counts each copy built, which tells a fresh number from one reused out of the pool.
    RunAssets::setSource([&](const std::string& key) -> RunAssets::TemplatePtr {
        if (key != HurtNumber::kPrefab) return nullptr;
        return RunAssets::fromBuilder(key, [&](engine::SceneObject* parent) {
            ++built;
            engine::SceneObject* o = make("num", parent);
            o->addComponent<CustomNumberScript>();
            return o;
        });
    });
    engine::SceneObject* segment = make("segment");
    engine::SceneObject* enemy = make("enemy", segment);
    enemy->setPosition(glm::vec3(1, 0, -20));
    HurtNumber::show(segment, enemy->position(), 17, enemy);
    step(2);
    ASSERT_EQ(built, 1);
    ASSERT_EQ(segment->childCount(), 2);
    // The enemy was created first and is child 0, so the number is child 1.
    engine::SceneObject* num = segment->child(1);
    EXPECT_EQ(num->getComponent<CustomNumberScript>()->numberValue, "17");
    glm::vec3 p = num->position();
    EXPECT_NEAR(p.x, 1, 1.0f);
    // The number stands 1.5 nearer than the enemy on z: -20 + 1.5 = -18.5.
    EXPECT_NEAR(p.z, -18.5f, 1e-4f);
    runFor(0.25);
    EXPECT_GE(num->position().y, 2.0f);
    EXPECT_LE(num->position().y, 3.0f);
    runFor(0.35);
    EXPECT_FALSE(num->activeSelf());
    EXPECT_EQ(ScenePool::count(HurtNumber::kPoolKey), 1u);

    HurtNumber::show(segment, enemy->position(), 5, enemy);
    // Checked without a frame in between: a pooled copy is shown within the call, while the first
    // one had to be loaded.
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(num->activeSelf());
    EXPECT_EQ(num->parent(), segment);
    EXPECT_EQ(num->getComponent<CustomNumberScript>()->numberValue, "5");

    // A copy that arrives after its target is gone waits in the pool.
    runFor(1);
    // Emptying the pool forces the next show to load a new copy, which leaves time to destroy the
    // enemy before it arrives.
    ScenePool::take(HurtNumber::kPoolKey)->destroyImmediate();
    HurtNumber::show(segment, enemy->position(), 3, enemy);
    enemy->destroyImmediate();
    step(2);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(ScenePool::count(HurtNumber::kPoolKey), 1u);
}

}  // namespace
