#include "SharedFixture.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/ScenePool.h"

namespace {

const std::string kPath = "Assets/Artist/effect/prefab/fx_test.prefab";

// The key a mode gives its effects.
std::string modeKey(const std::string& path) { return "mode_fx" + path; }

class EffectPoolTest : public SharedFixture {
  protected:
    void SetUp() override {
        SharedFixture::SetUp();
        EffectPool::setKeyOf(&modeKey);
        templates[kPath] = Json{{"name", "fx"}};
    }
    void TearDown() override {
        EffectPool::setKeyOf(nullptr);
        SharedFixture::TearDown();
    }
    static size_t pooled() { return ScenePool::count(modeKey(kPath)); }
};

TEST_F(EffectPoolTest, TakeLoadsUnderTheParentAndThenReusesWhatWasPutBack) {
    engine::SceneObject* holder = engine::Scene::instance().createObject("holder");
    std::vector<engine::SceneObject*> got;
    auto keep = [&](engine::SceneObject* eff) { got.push_back(eff); };
    EffectPool::take(
        kPath, nullptr, [holder] { return holder; }, keep);
    EXPECT_TRUE(got.empty());  // loads answer on a later frame
    step(2);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->parent(), holder);

    EffectPool::putBack(0, kPath, got[0]);
    EXPECT_EQ(pooled(), 1u);
    EXPECT_FALSE(got[0]->activeSelf());
    EffectPool::take(
        kPath, nullptr, [holder] { return holder; }, keep);
    ASSERT_EQ(got.size(), 2u);  // within the call
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(pooled(), 0u);
}

TEST_F(EffectPoolTest, PutBackWaitsItsTimeAndIsDroppedWithItsOwner) {
    auto& scene = engine::Scene::instance();
    engine::SceneObject* eff = scene.createObject("fx");
    engine::SceneObject* owner = scene.createObject("owner");
    EffectPool::putBack(1.0f, kPath, eff, owner);
    runFor(0.5);
    EXPECT_EQ(pooled(), 0u);
    runFor(0.6);
    EXPECT_EQ(pooled(), 1u);

    engine::SceneObject* other = scene.createObject("fx2");
    EffectPool::putBack(1.0f, kPath, other, owner);
    owner->destroyImmediate();
    runFor(2);
    EXPECT_EQ(pooled(), 1u);
    EXPECT_TRUE(other->activeSelf());

    EffectPool::putBack(0, kPath, nullptr);  // nothing to put back
    EXPECT_EQ(pooled(), 1u);
}

TEST_F(EffectPoolTest, TheModeGivesThePoolKeyAndWithoutOneItIsThePath) {
    EXPECT_EQ(EffectPool::keyOf(kPath), modeKey(kPath));
    EffectPool::setKeyOf(nullptr);
    EXPECT_EQ(EffectPool::keyOf(kPath), kPath);
}

}  // namespace
