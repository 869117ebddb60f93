/*
 * Checks the scene pool, the bullets that return to it, and the feedback hooks around them. A
 * bullet builds its pool key from a family, a super mark and its id, and dying puts its object
 * under that key. Hazards end bullets through the same path and report a sound through handlers
 * that the test installs. Those handlers are shared state, so a test that sets them has to clear
 * them again.
 */
#include "SharedFixture.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/tween/Tweens.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/HazardHits.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/ScenePool.h"

namespace {

using PoolAndBullet = SharedFixture;

TEST_F(PoolAndBullet, PooledObjectsComeBackHiddenAtTheTopLevelWhileTheyExist) {
    engine::SceneObject* parent = make("parent");
    engine::SceneObject* a = make("a", parent);
    engine::SceneObject* b = make("b", parent);
    ScenePool::put("k", a);
    ScenePool::put("k", b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(ScenePool::count("k"), 2u);
    // Destroyed while it lies in the pool, so the pool holds an entry whose object is gone.
    b->destroyImmediate();
    engine::SceneObject* got = ScenePool::take("k");
    engine::SceneObject* none = ScenePool::take("k");
    // Either take may return the living object; the order of the pool is not fixed here.
    EXPECT_TRUE(got == a || none == a);
    EXPECT_EQ(ScenePool::take("k"), nullptr);
    ScenePool::put("k", a);
    ScenePool::clear("k");
    EXPECT_EQ(ScenePool::take("k"), nullptr);
}

TEST_F(PoolAndBullet, ABulletGoesBackOnceToThePoolOfItsFamilyAndStopsItsFlight) {
    EXPECT_EQ(GameBullet::poolKey(false, 3), "Bullet3");
    EXPECT_EQ(GameBullet::poolKey(true, 3), "BulletSuper3");
    // A named family replaces the plain "Bullet" prefix; the super mark and the id follow as
    // before.
    EXPECT_EQ(GameBullet::poolKey("BulletChallenge", true, 2), "BulletChallengeSuper2");

    engine::SceneObject* o = make("bullet");
    auto* b = o->addComponent<GameBullet>();
    b->bulletId = 2;
    b->poolKeyFamily = "BulletEasterEgg";
    auto flight = engine::Tweens::sequence();
    // Five seconds keep the flight running, so it is the death that clears seqRef and not the end
    // of the sequence.
    flight->appendInterval(5);
    b->seqRef = flight;
    b->doDead();
    b->doDead();  // two hits in one step
    EXPECT_EQ(ScenePool::count("BulletEasterEgg2"), 1u);
    EXPECT_EQ(b->seqRef, nullptr);
    // Made active again by hand without being taken from the pool, so the next death counts as a
    // new one and adds a second entry.
    o->setActive(true);
    b->power = 7;
    // Hitting an obstacle returns the bullet's power as the damage and also ends the bullet.
    EXPECT_EQ(b->hitObstacle(), 7);
    EXPECT_EQ(ScenePool::count("BulletEasterEgg2"), 2u);
}

TEST_F(PoolAndBullet, HazardsEndBulletsAndSoundAtMostEveryFifthOfASecond) {
    std::vector<std::string> sounds;
    RunFeedback::Handlers h;
    h.playSound = [&sounds](const std::string& id) { sounds.push_back(id); };
    RunFeedback::setHandlers(h);
    engine::SceneObject* o = make("bullet");
    o->setLayer(engine::Layers::getOrAdd("Bullet"));
    o->addComponent<GameBullet>();
    auto* c = o->addComponent<engine::SphereCollider>();
    float last = -1;
    runFor(0.5);
    EXPECT_TRUE(HazardHits::stopBullet(*c, last));
    EXPECT_FALSE(o->activeSelf());
    o->setActive(true);
    // No time has passed since the first stop: the bullet still ends, but the list below holds one
    // sound.
    EXPECT_TRUE(HazardHits::stopBullet(*c, last));
    EXPECT_EQ(sounds, std::vector<std::string>{"10012"});
    engine::SceneObject* wall = make("wall");
    auto* wc = wall->addComponent<engine::SphereCollider>();
    EXPECT_FALSE(HazardHits::stopBullet(*wc, last));
    // The handler refers to the local sounds vector, so it must be gone before the test returns.
    RunFeedback::setHandlers({});
}

TEST_F(PoolAndBullet, WithoutADialogServiceTheDialogAnswersYesAtOnce) {
    bool yes = false;
    RunFeedback::alertDialog("hint", [&yes] { yes = true; });
    EXPECT_TRUE(yes);
    RunFeedback::playSound("");  // nothing to play
}

}  // namespace
