// The arena hero's weapon squad: five members at the five slots, one squad at a time (also while it
// loads), removal with late arrivals dropped; each member's volley (cap, count 0, fan, power,
// interval, pause, z snap, its own pools, one end per projectile).
#include <gtest/gtest.h>

#include "challenge/ArenaFixture.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/WeaponDaoShi.h"
#include "modes/vedidov/GameFollowerVedIdovWeaponChallenge.h"

using engine::SceneObject;
using Member = GameFollowerVedIdovWeaponChallenge;

namespace {

// Adds the squad's tables and templates to the arena fixture. The five-member tests go through
// grant() and removeSquad(), which send the game's events; the tests of one member's shooting use
// member(), which puts a single follower under the hero by hand.
struct ArenaSquad : ArenaFixture {
    void SetUp() override {
        ArenaFixture::SetUp();
        Json t = arena_fixture::tables();
        // With the two rate rows below, 0.4 gives 0.4 x 0.5 x 0.5 = 0.1 s between volleys at level
        // 1 and 0.4 x 0.25 x 0.5 = 0.05 s at level 2, the numbers the interval test expects.
        for (auto& row : t["challenge_bullet_level_db"]["1"]) row["rate"] = 0.4;
        t["challenge_mao_shan_bullet_rate_db"] = {{"1", {{"id", "1"}, {"rate", 0.5}}},
                                                  {"2", {{"id", "2"}, {"rate", 0.25}}}};
        // The row points at the two template keys set below, and members() and flying() search by
        // the objects' names, so row, key and name have to stay equal.
        t["challenge_mao_shan_weapon_db"] = {
            {"1", {{"id", "1"}, {"prefabFollow", "squad"}, {"bulletPrefab", "squadBullet"}}}};
        loadTables(t);
        templates["squad"] = {{"name", "squad"},
                              {"components",
                               {{{"type", "GameFollowerVedIdovWeaponChallenge"},
                                 {"weaponObject", arena_fixture::oref("weapon")}}}},
                              {"children",
                               {{{"name", "weapon"},
                                 {"position", {0, 1.3, 0}},
                                 {"components", {{{"type", "WeaponDaoShi"}, {"qiangHuaEffObj", arena_fixture::oref("weapon/glow")}}}},
                                 {"children", {{{"name", "glow"}, {"active", false}}}}}}}};
        Json bullet = arena_fixture::talismanJson();
        bullet["name"] = "squadBullet";
        templates["squadBullet"] = bullet;
        listen({BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE});
    }
    // Looks at the hero's children, not at weaponList: after a removal the list is empty at once,
    // while the objects are expected gone only 1.1 s later.
    std::vector<SceneObject*> members() const {
        std::vector<SceneObject*> out;
        SceneObject* h = hero->object();
        for (int i = 0; i < h->childCount(); ++i)
            if (h->child(i)->name() == "squad") out.push_back(h->child(i));
        return out;
    }
    // Squad projectiles in flight (shown or about to show) under the carrier.
    int flying() const {
        int n = 0;
        SceneObject* c = hero->object()->parent();
        for (int i = 0; i < c->childCount(); ++i) {
            auto* b = c->child(i)->getComponent<GameBulletChallenge>();
            // A set seqRef counts as in flight; activeSelf is not asked, so a fan shot still
            // waiting to show is counted too.
            n += c->child(i)->name() == "squadBullet" && b && b->seqRef != nullptr;
        }
        return n;
    }
    void grant() {
        M::weaponId = 1;
        M::weaponCountDownTime = 10;  // the host's countdown runs
        KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, false);
    }
    void removeSquad() { KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE); }
    // One member of the hero, set up, with its template loaded.
    Member* member() {
        // Callers set M::weaponId, and the hero's bulletNum where it matters, before this call:
        // the volley test finds 13 already taken over when it returns.
        SceneObject* o = engine::Prefab::instantiate(templates["squad"], hero->object());
        o->setLocalPosition(glm::vec3(-0.5f, 1, 1));
        step(2);
        return o->getComponent<Member>();
    }
};

TEST_F(ArenaSquad, AnAddWhileTheSquadStandsAddsNothingAndAfterTheRemovalFiveComeAnewAtTheFiveSlots) {
    placeStage();
    grant();
    step(2);
    auto first = members();
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(hero->weaponList.size(), 5u);
    // The slots in the order of weaponList. They are not a mirrored row (-1.0 has no partner at
    // 1.0), so a member in a wrong slot shows.
    const float slots[] = {-0.5f, 0.5f, -1.0f, 1.5f, -2.0f};
    for (int i = 0; i < 5; ++i) {
        SceneObject* m = hero->weaponList[static_cast<size_t>(i)]->object();
        EXPECT_FLOAT_EQ(m->localPosition().x, slots[i]);
        EXPECT_FLOAT_EQ(m->localPosition().y, 1);
        EXPECT_FLOAT_EQ(m->localPosition().z, 0);  // placed at 1, snapped in its first running frame
    }
    grant();
    step(2);
    EXPECT_EQ(members().size(), 5u);

    removeSquad();
    EXPECT_TRUE(hero->weaponList.empty());
    // The removal marks the members dead at once but leaves the objects standing until frames run,
    // so the pointers kept in first can still be read here.
    for (SceneObject* m : first) EXPECT_TRUE(m->getComponent<Member>()->dead);
    runFor(1.1);
    EXPECT_TRUE(members().empty());

    grant();
    step(2);
    auto again = members();
    ASSERT_EQ(again.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(hero->weaponList[static_cast<size_t>(i)]->object()->localPosition().x, slots[i]);
}

TEST_F(ArenaSquad, ASquadStillLoadingCountsAsStandingAndARemovalDropsItsLateMembers) {
    placeStage();
    grant();
    grant();  // the first five have not arrived yet
    EXPECT_TRUE(hero->squadLoading());
    step(2);
    EXPECT_EQ(members().size(), 5u);
    removeSquad();
    runFor(1.1);

    grant();
    removeSquad();  // the time ran out before the members came
    // Two frames were enough for the five above, so after three an empty hero means the late
    // members were dropped, not that they are still on their way.
    step(3);
    EXPECT_TRUE(members().empty());
    EXPECT_TRUE(hero->weaponList.empty());
    EXPECT_FALSE(hero->squadLoading());
    // No row for the weapon: nothing.
    M::weaponId = 7;
    // Sent by hand because grant() would put weaponId back to 1.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, false);
    step(2);
    EXPECT_TRUE(members().empty());
}

TEST_F(ArenaSquad, AVolleyCapsThirteenAtTwelveAndCarriesTwiceTheFlooredArenaAttack) {
    placeStage();
    M::baseAtkNum = 1;
    M::extraBullet1Power = 2;  // 2 x floor(1.5 x 3) = 8
    hero->bulletNum = 13;
    M::weaponId = 1;
    Member* m = member();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->bulletId, 1);
    EXPECT_EQ(m->bulletNum, 13);
    // Time for a single volley: a second would bring flying() to 24. The cap is applied on firing,
    // as bulletNum reads 13 before and 12 after.
    runFor(0.1);  // the first volley
    EXPECT_EQ(flying(), 12);
    EXPECT_EQ(m->bulletNum, 12);
    SceneObject* c = hero->object()->parent();
    for (int i = 0; i < c->childCount(); ++i) {
        if (c->child(i)->name() == "squadBullet") {
            EXPECT_EQ(c->child(i)->getComponent<GameBulletChallenge>()->power, 8);
        }
    }
    // The weapon lights up as it fires.
    EXPECT_TRUE(m->object()->findPath("weapon/glow")->activeSelf());
}

TEST_F(ArenaSquad, ACountOfZeroFiresNothingButTheIntervalStillRestarts) {
    placeStage();
    M::weaponId = 1;
    Member* m = member();
    // The pause holds back the volleys the frames would fire, while a direct tryShoot() still goes
    // through, so the test alone decides when to shoot.
    M::bPause = true;
    runFor(1.2);  // earlier volleys have ended
    int before = flying();
    m->bulletNum = 0;
    m->lastShootTime = -100;
    m->tryShoot();
    EXPECT_EQ(flying(), before);
    EXPECT_FLOAT_EQ(m->lastShootTime, RunUtil::now());
}

TEST_F(ArenaSquad, FiveLeaveInTheSquadsFanFromTheWeaponsHeight) {
    placeStage();
    M::weaponId = 1;
    Member* m = member();
    M::bPause = true;  // volleys by hand only
    runFor(1.2);
    ASSERT_EQ(flying(), 0);
    m->bulletNum = 5;
    m->lastShootTime = -100;
    m->tryShoot();
    std::vector<SceneObject*> shots;
    SceneObject* c = hero->object()->parent();
    for (int i = 0; i < c->childCount(); ++i) {
        auto* b = c->child(i)->getComponent<GameBulletChallenge>();
        if (c->child(i)->name() == "squadBullet" && b && b->seqRef) shots.push_back(c->child(i));
    }
    ASSERT_EQ(shots.size(), 5u);
    // Shots 0 and 1 share the line at +0.2, shots 3 and 4 the one at -0.2. In each pair the outer
    // index (0 and 4) shows later, so the two fly one behind the other.
    const float offsets[] = {0.2f, 0.2f, 0, -0.2f, -0.2f};
    const bool late[] = {true, false, false, false, true};
    float x = m->object()->position().x;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(shots[i]->localPosition().x - x, offsets[i], 1e-4) << i;
        EXPECT_NEAR(shots[i]->position().y, 1.3f, 1e-4) << i;
        EXPECT_EQ(shots[i]->activeSelf(), !late[i]) << i;
    }
    step(4);  // 0.04 s later the late ones show
    for (SceneObject* s : shots) EXPECT_TRUE(s->activeSelf());
}

TEST_F(ArenaSquad, TheIntervalIsHalfTheMainWeaponsAtTheClampedRateLevelAndThePauseHoldsIt) {
    placeStage();
    M::weaponId = 1;
    Member* m = member();
    EXPECT_NEAR(m->getShootInterval(), 0.1f, 1e-5);  // 0.4 x 0.5 x 0.5
    // A level below the first row uses row 1 and a level past the last uses row 2, so 0 still
    // gives 0.1 and 99 gives 0.05.
    m->bulletRateLevel = 0;
    EXPECT_NEAR(m->getShootInterval(), 0.1f, 1e-5);
    m->bulletRateLevel = 99;
    EXPECT_NEAR(m->getShootInterval(), 0.05f, 1e-5);
    m->bulletRateLevel = 1;

    runFor(1.2);
    float last = m->lastShootTime;
    M::bPause = true;
    // Five intervals pass without a volley. lastShootTime stays put while the clock runs on, which
    // is why the first frame after the pause fires.
    runFor(0.5);
    EXPECT_FLOAT_EQ(m->lastShootTime, last);
    M::bPause = false;
    step();
    EXPECT_GT(m->lastShootTime, last + 0.4f);  // at once, the interval passed meanwhile
}

TEST_F(ArenaSquad, AProjectileEndsOnceAtItsFlightsEndInTheSquadsOwnPool) {
    placeStage();
    M::weaponId = 1;
    hero->bulletNum = 3;
    Member* m = member();
    runFor(0.1);
    ASSERT_EQ(flying(), 3);
    m->dead = true;  // one volley only
    runFor(1.1);  // range 30 at speed 30: one second
    EXPECT_EQ(flying(), 0);
    std::string key = GameBullet::poolKey(VedIdovSquadPolicy::kPoolFamily, false, 1);
    EXPECT_EQ(ScenePool::count(key), 3u);
    // A further second shows that no projectile is returned twice, which would raise the count
    // above 3.
    runFor(1.0);
    EXPECT_EQ(ScenePool::count(key), 3u);
    EXPECT_NE(key, GameBullet::poolKey(GameBulletChallenge::kPoolFamily, false, 1));
}

TEST_F(ArenaSquad, AMemberStopsWithTheHeroAndIgnoresItsOwnBulletId) {
    placeStage();
    M::weaponId = 1;
    Member* m = member();
    runFor(0.2);
    hero->dead = true;
    float last = m->lastShootTime;
    runFor(0.3);
    EXPECT_FLOAT_EQ(m->lastShootTime, last);
    hero->dead = false;
    // The message carries the id as text, and it is the one the member already has, so bulletId
    // stays 1.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ROLE_BULLET_CHANGED, std::string("1"));
    EXPECT_EQ(m->bulletId, 1);
}

}  // namespace
