/*
 * Checks when the hero and his followers fire, what a volley looks like and how bullets return to
 * their pool. A volley is noticed by the change of hero->lastShootTime, and the bullets are then
 * counted in the scene, inactive ones included. Tests set hero values and templates first, let
 * start() or beginRun() begin the run, then step frame by frame. The static flags in mgrGame stop
 * and resume the firing, and events dispatched at once change the bullet or the power in the
 * middle of a run.
 */
#include <glm/gtc/quaternion.hpp>

#include "NormalFixture.h"
#include "framework/data/db.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/GamePlayer.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GamePlayerAddPowerData.h"

namespace {

class HeroFiring : public NormalFixture {
  protected:
    // The hero's values are set after the stage is loaded, since the hero does not exist earlier,
    // and before beginRun() steps the first frames, so the first volley already uses them.
    void start(int bulletNum, int rateLevel = 1) {
        loadStage(straightRoad(), 5);
        hero->bulletNum = bulletNum;
        hero->bulletRateLevel = rateLevel;
        beginRun();
    }
    // Inactive objects count too, so delayed bullets and those resting in the pool are in the
    // list. That makes its size the number of bullets made so far, which is how the tests tell
    // reuse from a new bullet.
    std::vector<GameBullet*> bullets() { return engine::Scene::instance().findComponents<GameBullet>(true); }
    int activeBullets() {
        int n = 0;
        for (auto* b : bullets()) n += b->object()->activeInHierarchy();
        return n;
    }
    // Steps until the hero fires; returns false after maxSeconds.
    bool untilVolley(double maxSeconds = 2) {
        // Compares the time stamp rather than the number of bullets, so a volley of zero bullets
        // is noticed as well. It returns in the very frame of the shot, before the bullets can
        // travel further; the default of 2 s allows 120 frames.
        float last = hero->lastShootTime;
        for (int i = 0; i < maxSeconds * 60; ++i) {
            step();
            if (hero->lastShootTime != last) return true;
        }
        return false;
    }
};

// Relies on the bullets being listed in the order they were fired: entry i is checked against
// place i of the three tables. Every second bullet, beginning with the first, is held back and
// becomes active within three frames.
TEST_F(HeroFiring, AVolleyOfFiveFansOutWithItsOffsetsTurnsAndDelays) {
    start(5);
    ASSERT_TRUE(untilVolley());
    auto all = bullets();
    ASSERT_EQ(all.size(), 5u);
    const float offsets[] = {0.2f, 0.2f, -0.2f, -0.2f, 0.2f};
    const float yaws[] = {-3, 3, -3, 3, -3};
    const bool delayed[] = {true, false, true, false, true};
    float heroX = hero->object()->localPosition().x;
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject* b = all[i]->object();
        // Bullets are siblings of the hero under the carrier, so their local x values can be
        // subtracted from each other directly.
        EXPECT_EQ(b->parent(), hero->object()->parent());
        // One frame of flight has passed: the offset moves by under 0.03.
        EXPECT_NEAR(b->localPosition().x - heroX, offsets[i], 0.03) << i;
        // At speed 20 a frame covers a third of a unit, and a turn of 3 degrees makes about 0.017
        // of that sideways, which the tolerance of 0.03 above allows. The yaw tolerance stays well
        // below the 6 degrees between the two turns.
        float yaw = glm::degrees(glm::eulerAngles(b->localRotation()).y);
        EXPECT_NEAR(yaw, yaws[i], 1.01f) << i;
        EXPECT_EQ(b->activeSelf(), !delayed[i]) << i;
        EXPECT_EQ(all[i]->power, hero->bulletPower);
    }
    step(3);  // 0.05 s: the delayed ones are out
    EXPECT_EQ(activeBullets(), 5);
}

struct RateLevel {
    const char* name;
    int level;        // with pastRows: rows of the rate table + level
    bool pastRows;
    bool lastRow;     // the interval of the table's last row, else of its first
};
void PrintTo(const RateLevel& r, std::ostream* os) { *os << r.name; }

class RateLevels : public HeroFiring, public ::testing::WithParamInterface<RateLevel> {};

// The interval is the base rate, chosen by the amount of item "11", times the rate of the row.
// Firing is decided once a frame, so a gap may exceed the interval by up to one frame of 1/60 s
// but may not fall short of it.
TEST_P(RateLevels, VolleysFollowTheRateLevelsIntervalClampedToTheTable) {
    // Levels outside the rate table read its first or last row.
    const RateLevel& c = GetParam();
    // The number of rows also serves as the id of the last row, which needs ids that run from 1
    // without a gap. In a table of 20 rows, PastTheEnd would ask for level 70 and read row 20.
    int rows = static_cast<int>(db::get_bullet_rate_db_map()->size());
    float base = db::get_bullet_rate_base_db(NormalRun::itemAmount("11"))->baseRate;
    float first = base * db::get_bullet_rate_db(1)->rate, last = base * db::get_bullet_rate_db(rows)->rate;
    int level = c.pastRows ? rows + c.level : c.level;
    float interval = c.lastRow ? last : first;
    start(1, level);
    std::vector<float> times;
    for (int i = 0; i < 4 * 60 && times.size() < 5; ++i) {
        float before = hero->lastShootTime;
        step();
        if (hero->lastShootTime != before) times.push_back(hero->lastShootTime);
    }
    ASSERT_GE(times.size(), 4u) << level;
    for (size_t i = 1; i < times.size(); ++i) {
        float gap = times[i] - times[i - 1];
        EXPECT_GE(gap, interval - 1e-4f) << level;
        EXPECT_LT(gap, interval + 1.0f / 60 + 1e-4f) << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RateLevels,
                         ::testing::Values(RateLevel{"First", 1, false, false}, RateLevel{"Zero", 0, false, false},
                                           RateLevel{"Last", 0, true, true},
                                           RateLevel{"PastTheEnd", 50, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VolleySize {
    const char* name;
    int bulletNum;
    size_t fired;
};
void PrintTo(const VolleySize& v, std::ostream* os) { *os << v.name; }

class VolleySizes : public HeroFiring, public ::testing::WithParamInterface<VolleySize> {};

// Thirteen bullets fire twelve; zero fires none but still stamps the time of the volley.
TEST_P(VolleySizes, AVolleyFiresAtMostTwelve) {
    const VolleySize& c = GetParam();
    start(c.bulletNum);
    ASSERT_TRUE(untilVolley());
    EXPECT_EQ(bullets().size(), c.fired);
    // The limit is written back to the hero and not just applied to the volley: his 13 becomes 12.
    if (c.bulletNum > 12) {
        EXPECT_EQ(hero->bulletNum, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, VolleySizes,
                         ::testing::Values(VolleySize{"Thirteen", 13, 12}, VolleySize{"Zero", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroFiring, BulletsGoBackToTheirPoolAtTheEndOfTheirRangeAndAreReused) {
    start(1);
    ASSERT_TRUE(untilVolley());
    ASSERT_EQ(bullets().size(), 1u);
    // Stops further volleys, so that the one bullet in flight is the only one that can reach the
    // pool. After 0.8 s it is still flying, after 1.0 s it is past its 0.9 s and has returned.
    mgrGame::bNoBulletStage = true;
    // Range 18 at speed 20: 0.9 s of flight.
    runFor(0.8);
    EXPECT_EQ(Pool::Inst().count("Bullet0"), 0u);
    runFor(0.2);
    EXPECT_EQ(Pool::Inst().count("Bullet0"), 1u);
    EXPECT_FALSE(bullets()[0]->object()->activeSelf());
    mgrGame::bNoBulletStage = false;
    ASSERT_TRUE(untilVolley());
    EXPECT_EQ(bullets().size(), 1u);  // the pooled one flies again
    EXPECT_TRUE(bullets()[0]->object()->activeSelf());
}

// Loads the stage without start(), because the first part needs a run that has not begun. One flag
// is cleared before the next is set, so each wait of 1.2 s has a single reason for the silence.
TEST_F(HeroFiring, NoFiringWhileNoBulletStageOrPausedOrBeforeTheStart) {
    loadStage(straightRoad(), 5);
    runFor(1.2);
    EXPECT_TRUE(bullets().empty());
    mgrGame::bStart = true;
    mgrGame::bNoBulletStage = true;
    runFor(1.2);
    EXPECT_TRUE(bullets().empty());
    mgrGame::bNoBulletStage = false;
    mgrGame::bPause = true;
    runFor(1.2);
    EXPECT_TRUE(bullets().empty());
}

// DispatchEventImm() calls the listeners at once, so the power can be read without a step in
// between. Of the three items only "10" puts the power back to the base value.
TEST_F(HeroFiring, OnlyAPowerItemChangeResetsTheRunsPower) {
    start(1);
    hero->addPower(25, glm::vec3(0));
    int gained = hero->bulletPower;
    KVEventDispatcher::DispatchEventImm(MSG::ITEM_CHANGE, std::string("3"));   // energy regeneration
    KVEventDispatcher::DispatchEventImm(MSG::ITEM_CHANGE, std::string("40"));  // the ad counter
    EXPECT_EQ(hero->bulletPower, gained);
    KVEventDispatcher::DispatchEventImm(MSG::ITEM_CHANGE, std::string("10"));
    EXPECT_EQ(hero->bulletPower, NormalRun::basePower());
}

// Both coin calls count, 3 + 4 = 7, but only the one before the flight sends its event. Power
// given in flight changes neither the value nor the event count.
TEST_F(HeroFiring, CoinsDuringTheFlightCountSilentlyAndPowerIsIgnored) {
    start(1);
    hero->addCoin(3, glm::vec3(1, 2, 3));
    auto power = hero->bulletPower;
    hero->bFlying = true;
    hero->addCoin(4, glm::vec3(0));
    hero->addPower(9, glm::vec3(0));
    EXPECT_EQ(hero->numCoin, 7);
    EXPECT_EQ(hero->bulletPower, power);
    EXPECT_EQ(bus.count("GAME_STAGE_COIN_CHANGE"), 1);
    EXPECT_EQ(bus.count("GAME_BULLET_POWER_CHANGE"), 0);
}

// The saved id is changed after the start, so it differs from the hero's own, which is still 0.
// The refused 77 must leave both as they are, while 3 has a row and goes into both.
TEST_F(HeroFiring, ABulletIdWithoutARowIsNotTakenNorSaved) {
    start(1);
    mgrGame::bulletId = 2;
    KVEventDispatcher::DispatchEventImm(MSG::MSG_ROLE_BULLET_CHANGED, std::string("77"));
    EXPECT_EQ(mgrGame::bulletId, 2);
    EXPECT_EQ(hero->bulletId, 0);
    KVEventDispatcher::DispatchEventImm(MSG::MSG_ROLE_BULLET_CHANGED, std::string("3"));
    EXPECT_EQ(mgrGame::bulletId, 3);
    EXPECT_EQ(hero->bulletId, 3);
}

TEST_F(HeroFiring, ASavedBulletIdWithoutARowFallsBackToBulletOne) {
    mgrGame::bulletId = 55;
    start(1);
    EXPECT_TRUE(untilVolley());
    EXPECT_EQ(bullets().size(), 1u);
}

// Both guns fall back to bullet one, but record it differently: the follower holds 1 and the hero
// 0. A refused id must keep that difference, and an accepted one makes them equal.
TEST_F(HeroFiring, HeroAndFollowerRefuseABulletIdWithoutARowAndStartWithBulletOneAlike) {
    mgrGame::bulletId = 55;
    start(1);
    engine::SceneObject* f = engine::Scene::instance().createObject("follower", hero->object());
    auto* follower = f->addComponent<GameFollower>();
    step(2);
    RunGun* guns[] = {hero, follower};
    EXPECT_EQ(follower->bulletId, 1);  // the id whose model it fires
    KVEventDispatcher::DispatchEventImm(MSG::MSG_ROLE_BULLET_CHANGED, std::string("77"));
    EXPECT_EQ(follower->bulletId, 1);
    EXPECT_EQ(hero->bulletId, 0);
    const db::bullet_db* row = db::get_bullet_db(3);
    ASSERT_NE(row, nullptr);
    // The template has to be there before the event asks for it, since the source returns null for
    // a key it does not know.
    templates[row->prefab] = bulletJson();
    KVEventDispatcher::DispatchEventImm(MSG::MSG_ROLE_BULLET_CHANGED, std::string("3"));
    for (RunGun* g : guns) EXPECT_EQ(g->bulletId, 3);
    step(2);
    for (RunGun* g : guns) {
        ASSERT_TRUE(g->bulletPerfab);
        EXPECT_EQ(g->bulletPerfab->key, row->prefab);
    }
}

// The places are counted from 0, even ones to negative x and odd ones to positive x. From the
// second on the distance is k / 2, so k = 3 stands at 1.5; the first stands at 0.5 instead of 0.
TEST_F(HeroFiring, FollowersStandInTheirAlternatingPlaces) {
    const float xs[] = {-0.5f, 0.5f, -1.0f, 1.5f, -2.0f, 2.5f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(GamePlayer::followerX(k), xs[k]) << k;
}

}  // namespace

namespace {

TEST_F(HeroFiring, ABulletReturnsToThePoolItWasDrawnFromEvenWhenItsModelIsTheSuperGuns) {
    // Index 1 is the GameBullet component, so this depends on the order in which bulletJson()
    // lists its components. It has to be changed before start(), which brings in the model.
    templates["Assets/Game/res/prefab/map/bullet.prefab"]["components"][1]["bSuper"] = true;
    start(1);
    ASSERT_TRUE(untilVolley());
    mgrGame::bNoBulletStage = true;
    runFor(1.0);
    EXPECT_EQ(Pool::Inst().count("Bullet0"), 1u);
    EXPECT_EQ(Pool::Inst().count("BulletSuper0"), 0u);
}

}  // namespace
