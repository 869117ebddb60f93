/*
 * Checks the gun logic shared by the shooters: choosing a bullet id, loading its template and
 * firing volleys. A load is only requested by the call and arrives on a later frame, so the tests
 * step before they look at bulletPerfab. Firing then waits for the shoot interval, builds or
 * reuses bullets under the carrier and places them by the fan. The owner passed with a load
 * decides whether the result may still be delivered.
 */
#include <map>

#include "SharedFixture.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/RunGun.h"
#include "modes/shared/ScenePool.h"

namespace {

// A gun with its own bullet table: ids 1 and 3 have models.
class TestGun : public engine::Component, public RunGun {
  public:
    float interval = 0.5f;
    float getShootInterval() const override { return interval; }
    float getShootRange() const override { return 10; }
    int getBulletDandaoIdx() const override { return 1; }
    std::string bulletPrefab(int id) const override {
        static const std::map<int, std::string> rows = {{1, "bullet1"}, {3, "bullet3"}};
        auto it = rows.find(id);
        // An empty name is how the table says that an id has no bullet; the gun then falls back or
        // refuses the id.
        return it == rows.end() ? std::string() : it->second;
    }
};

Json bulletJson(const std::string& name) {
    // The bulletSpr reference names the child "spr", so the two names have to match.
    return Json{{"name", name},
                {"components", {{{"type", "GameBullet"}, {"speed", 20}, {"bulletSpr", {{"ref", "spr"}}}}}},
                {"children", {{{"name", "spr"}}}}};
}

class RunGunTest : public SharedFixture {
  protected:
    engine::SceneObject* carrier = nullptr;
    TestGun* gun = nullptr;
    void SetUp() override {
        SharedFixture::SetUp();
        // Set after the base SetUp but still in time, since the source looks a key up only when it
        // is asked for.
        templates["bullet1"] = bulletJson("b1");
        templates["bullet3"] = bulletJson("b3");
        carrier = make("carrier");
        gun = make("hero", carrier)->addComponent<TestGun>();
    }
    // Bullets under the carrier that are active; one that died is hidden and moved out to the
    // pool, so it is not listed.
    std::vector<GameBullet*> flying() const {
        std::vector<GameBullet*> out;
        for (GameBullet* b : carrier->getComponentsInChildren<GameBullet>(false)) out.push_back(b);
        return out;
    }
};

TEST_F(RunGunTest, ASavedIdWithoutARowStartsWithBulletOne) {
    EXPECT_EQ(gun->loadStartBullet(3, gun), 3);
    EXPECT_EQ(gun->loadStartBullet(55, gun), 1);
    step();
    ASSERT_TRUE(gun->bulletPerfab);
    // The later request wins: bullet 3 was asked for first, yet the gun ends with bullet 1.
    EXPECT_EQ(gun->bulletPerfab->key, "bullet1");
}

TEST_F(RunGunTest, AnIdWithoutARowOrTheCurrentOneIsNotTaken) {
    gun->bulletId = 1;
    EXPECT_FALSE(gun->takeBulletId(77, gun));
    EXPECT_FALSE(gun->takeBulletId(1, gun));
    EXPECT_EQ(gun->bulletId, 1);
    EXPECT_TRUE(gun->takeBulletId(3, gun));
    EXPECT_EQ(gun->bulletId, 3);
    step();
    ASSERT_TRUE(gun->bulletPerfab);
    EXPECT_EQ(gun->bulletPerfab->key, "bullet3");
}

TEST_F(RunGunTest, ALoadArrivingAfterTheOwnerIsGoneIsDropped) {
    // Every template served is watched: who keeps it, and whether a bullet is made from it.
    std::vector<std::weak_ptr<const RunTemplate>> served;
    int built = 0;
    RunAssets::setSource([&](const std::string& key) -> RunAssets::TemplatePtr {
        auto t = RunAssets::fromBuilder(key, [&built, key](engine::SceneObject* parent) {
            ++built;
            // The bullet is named after its key, which later shows the template each one came
            // from.
            return load(bulletJson(key), parent);
        });
        served.push_back(t);
        return t;
    });
    TestGun* other = make("other", carrier)->addComponent<TestGun>();
    gun->loadBullet("bullet1", gun);
    other->loadBullet("bullet3", other);
    // Destroyed with its load still under way; gun must not be used after this line.
    gun->object()->destroyImmediate();
    step(2);  // the loads arrive; under the sanitizers a write into the destroyed gun fails here
    ASSERT_EQ(served.size(), 2u);
    // The destroyed gun's template went to nobody; the living gun took its own.
    EXPECT_TRUE(served[0].expired());
    ASSERT_TRUE(other->bulletPerfab);
    EXPECT_EQ(other->bulletPerfab->key, "bullet3");
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(flying().empty());
    // Only the living gun fires, and only its own bullets.
    other->bulletId = 3;
    other->bulletNum = 2;
    // Longer than the 0.5 s interval, so a volley is due.
    runFor(0.6);
    ASSERT_TRUE(other->fireWhenDue(other->object(), carrier));
    // One build for each of the two bullets in the volley.
    EXPECT_EQ(built, 2);
    for (GameBullet* b : flying()) EXPECT_EQ(b->object()->name(), "bullet3");
}

TEST_F(RunGunTest, VolleysComeOncePerIntervalAtMostTwelveInTheGunsFanAndPoolFamily) {
    gun->loadStartBullet(1, gun);
    step();
    gun->bulletId = 1;
    // One more than the limit, and firing is expected to bring the stored number itself down to
    // 12.
    gun->bulletNum = 13;
    gun->poolKeyFamily = "BulletTest";
    // Spreads the shots 0.1 apart on x, so the last of twelve, index 11, sits at 1.1.
    gun->fan = [](int n) {
        std::vector<VolleyShot> shots;
        for (int i = 0; i < n; ++i) shots.push_back({0, 0.1f * i, false});
        return shots;
    };
    runFor(0.6);
    ASSERT_TRUE(gun->fireWhenDue(gun->object(), carrier));
    EXPECT_EQ(gun->bulletNum, 12);
    auto shots = flying();
    ASSERT_EQ(shots.size(), 12u);
    EXPECT_NEAR(shots[11]->object()->localPosition().x, 1.1f, 1e-4f);
    EXPECT_FALSE(gun->fireWhenDue(gun->object(), carrier));  // same moment
    // 0.3 s after the volley is still short of the 0.5 s interval.
    runFor(0.3);
    EXPECT_FALSE(gun->fireWhenDue(gun->object(), carrier));
    shots[0]->doDead();
    // The key is the gun's family followed by the bullet id 1, which shows that the gun passed its
    // family on to the bullet.
    EXPECT_EQ(ScenePool::count("BulletTest1"), 1u);
}

}  // namespace
