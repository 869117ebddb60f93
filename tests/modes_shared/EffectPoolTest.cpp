#include "SharedFixture.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/ScenePool.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace {

const std::string kPath = "Assets/Artist/effect/prefab/fx_test.prefab";

class EffectPoolTest : public SharedFixture {
  protected:
    void SetUp() override {
        SharedFixture::SetUp();
        templates[kPath] = Json{{"name", "fx"}};
    }
    static size_t pooled() { return ScenePool::count(EffectPool::keyOf(kPath)); }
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

// Every mode's manager names its effects' pool key; all of them are the pool's one key, whichever mode
// ran last (effects taken in one mode and put back in another meet in one pool).
TEST_F(EffectPoolTest, EveryManagersEffectKeyIsThePoolsKey) {
    EXPECT_NE(EffectPool::keyOf(kPath), kPath);
    EXPECT_NE(EffectPool::keyOf(kPath), EffectPool::keyOf(kPath + "2"));
    using KeyFn = std::string (*)(const std::string&);
    const std::pair<const char*, KeyFn> managers[] = {
        {"normal", &mgrGame::getEffectPoolKey},
        {"challenge", &mgrChallengeGame::getEffectPoolKey},
        {"arena", &mgrChallengeVedIdovGame::getEffectPoolKey},
        {"bonus", &mgrChallengeEasterEggGame::getEffectPoolKey},
    };
    for (const auto& [mode, key] : managers) EXPECT_EQ(key(kPath), EffectPool::keyOf(kPath)) << mode;
}

struct PlaceCase {
    const char* what;
    EffectPool::Spot spot;
    glm::vec3 world;  // where the copy stands
    float scale;      // its local scale
};

class EffectPlaceTest : public EffectPoolTest, public ::testing::WithParamInterface<PlaceCase> {};

// Take, parent, place: a loaded copy and then the same copy reused from the pool both stand under the
// holder where the spot says, active, and go back after their time.
TEST_P(EffectPlaceTest, ACopyStandsUnderTheHolderAtItsSpotAndGoesBackAfterItsTime) {
    const PlaceCase& c = GetParam();
    engine::SceneObject* holder = make("holder");
    holder->setPosition(glm::vec3(10, 0, 0));
    holder->setLocalScale(glm::vec3(2));
    auto holderFn = [holder] { return holder; };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "loaded" : "reused");
        engine::SceneObject* got = nullptr;
        EffectPool::place(kPath, holder, holderFn, c.spot, [&](engine::SceneObject* eff) { got = eff; });
        if (round == 0) step(2);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->parent(), holder);
        EXPECT_TRUE(got->activeSelf());
        EXPECT_NEAR(glm::distance(got->position(), c.world), 0.f, 1e-4f) << c.what;
        EXPECT_NEAR(got->localScale().x, c.scale, 1e-4f) << c.what;
        EffectPool::putBack(0, kPath, got);
        EXPECT_EQ(pooled(), 1u);
        got->setLocalScale(glm::vec3(1));
    }

    EffectPool::show(kPath, holder, holderFn, c.spot, 1.0f);
    EXPECT_EQ(pooled(), 0u);
    runFor(1.1);
    EXPECT_EQ(pooled(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, EffectPlaceTest,
    ::testing::Values(
        PlaceCase{"world", {glm::vec3(3, 4, 5), false, false, 0}, glm::vec3(3, 4, 5), 1},
        PlaceCase{"local", {glm::vec3(0, 3.5f, 0), true, false, 1.8f}, glm::vec3(10, 7, 0), 1.8f},
        PlaceCase{"world, scaled", {glm::vec3(1, 2, 3), false, true, 2}, glm::vec3(1, 2, 3), 2}),
    [](const auto& info) {
        std::string n = info.param.what;
        std::string out;
        for (char ch : n)
            if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
        return out;
    });

// A copy that comes when its holder is gone goes straight back to the pool, the one taken from the pool
// as much as a fresh load; nothing is placed.
TEST_F(EffectPoolTest, ACopyWhoseHolderIsGoneGoesStraightBack) {
    engine::SceneObject* holder = make("holder");
    engine::WeakRef<engine::SceneObject> ref(holder);
    auto holderFn = [ref] { return ref.get(); };
    int placed = 0;
    EffectPool::putBack(0, kPath, make("fx"));
    ASSERT_EQ(pooled(), 1u);
    holder->destroyImmediate();
    EffectPool::place(kPath, nullptr, holderFn, {}, [&](engine::SceneObject*) { ++placed; });
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(pooled(), 1u);

    EffectPool::take(kPath, nullptr, {}, [](engine::SceneObject*) {});  // empties the pool
    EffectPool::show(kPath, nullptr, holderFn, {}, 1.0f);
    step(2);
    runFor(1.1);
    EXPECT_EQ(pooled(), 0u);  // nothing was made for a holder that is gone
}

}  // namespace
