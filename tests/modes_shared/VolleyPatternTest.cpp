#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "SharedFixture.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/VolleyPattern.h"
#include "modes/shared/VolleyShooter.h"

namespace {

TEST(VolleyPatternTest, CountsOutsideTheTableAreEmptyOrTwelve) {
    EXPECT_TRUE(VolleyPattern::forCount(0).empty());
    EXPECT_TRUE(VolleyPattern::forCount(-2).empty());
    EXPECT_EQ(VolleyPattern::forCount(13).size(), 12u);
}

// What the rows do: volleys fired from a muzzle at the carrier's origin, facing +z, fly along -z.
class VolleyFan : public SharedFixture {
  protected:
    engine::SceneObject* carrier = nullptr;
    engine::SceneObject* muzzle = nullptr;
    void SetUp() override {
        SharedFixture::SetUp();
        templates["bullet"] =
            Json{{"name", "bullet"}, {"components", {{{"type", "GameBullet"}, {"speed", 20}}}}};
        carrier = make("carrier");
        muzzle = make("muzzle", carrier);
    }
    std::vector<GameBullet*> fire(int n) {
        VolleyShooter::Params p;
        p.shooter = muzzle;
        p.carrier = carrier;
        p.bulletTemplate = RunAssets::fromBuilder(
            "bullet", [this](engine::SceneObject* parent) { return load(templates["bullet"], parent); });
        p.range = 10;
        EXPECT_EQ(VolleyShooter::fire(p, n), n);
        std::vector<GameBullet*> out;
        for (GameBullet* b : carrier->getComponentsInChildren<GameBullet>(true)) out.push_back(b);
        return out;
    }
    // Degrees about the up axis from +z toward +x (the fan's turn plus a jitter of up to 1 degree).
    static float heading(const GameBullet* b) {
        glm::vec3 f = b->object()->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(VolleyFan, SmallVolleysLeaveWhereWhenAndHowTheirRowsSay) {
    struct Shot {
        float x;        // sideways from the muzzle at launch
        float heading;  // degrees, within the 1 degree jitter
        bool late;      // hidden for the delay, then flying
    };
    struct Case {
        int n;
        std::vector<Shot> shots;
    } cases[] = {
        {1, {{0, 0, false}}},                                      // one straight ahead
        {2, {{0.2f, 0, false}, {-0.2f, 0, false}}},                // two side by side
        {3, {{0.2f, -5, true}, {0, 0, false}, {-0.2f, 5, true}}},  // the outer two a moment later
        {5, {{0.2f, -3, true}, {0.2f, 3, false}, {-0.2f, -3, true}, {-0.2f, 3, false}, {0.2f, -3, true}}},
    };
    for (const auto& c : cases) {
        carrier = make("carrier" + std::to_string(c.n));  // earlier volleys fly on under their own
        muzzle = make("muzzle", carrier);
        auto bullets = fire(c.n);
        ASSERT_EQ(bullets.size(), c.shots.size()) << c.n;
        for (size_t i = 0; i < bullets.size(); ++i) {
            EXPECT_NEAR(bullets[i]->object()->localPosition().x, c.shots[i].x, 1e-5f) << c.n << " " << i;
            EXPECT_NEAR(heading(bullets[i]), c.shots[i].heading, 1.001f) << c.n << " " << i;
            EXPECT_EQ(bullets[i]->object()->activeSelf(), !c.shots[i].late) << c.n << " " << i;
        }
        step(3);  // past the 0.04 s delay
        for (size_t i = 0; i < bullets.size(); ++i)
            EXPECT_TRUE(bullets[i]->object()->activeSelf()) << c.n << " " << i;
    }
}

TEST_F(VolleyFan, AThreeShotVolleySpreadsAwayFromItsMiddle) {
    auto bullets = fire(3);
    ASSERT_EQ(bullets.size(), 3u);
    auto gap = [&](size_t i) {
        return std::abs(bullets[i]->object()->localPosition().x - bullets[1]->object()->localPosition().x);
    };
    float left = gap(0), right = gap(2);
    runFor(0.3);
    EXPECT_GT(gap(0), left + 0.1f);
    EXPECT_GT(gap(2), right + 0.1f);
    // And all three fly away from the muzzle, along -z.
    for (GameBullet* b : bullets) EXPECT_LT(b->object()->localPosition().z, -1.f);
}

}  // namespace
