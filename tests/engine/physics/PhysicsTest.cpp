#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneFixture.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
struct ContactLog : Component {
    std::vector<std::string>* log;
    explicit ContactLog(std::vector<std::string>* l) : log(l) {}
    void onTriggerEnter(Collider& other) override {
        log->push_back(object()->name() + "+" + other.object()->name());
    }
    void onTriggerExit(Collider& other) override {
        log->push_back(object()->name() + "-" + other.object()->name());
    }
};

class Physics : public SceneFixture {
  protected:
    std::vector<std::string> log;
    SceneObject* box(const std::string& name, const std::string& layer, glm::vec3 pos,
                     glm::vec3 size = {1, 1, 1}) {
        SceneObject* o = scene().createObject(name);
        o->setLayer(Layers::getOrAdd(layer));
        o->setPosition(pos);
        o->addComponent<BoxCollider>()->setSize(size);
        o->addComponent<ContactLog>(&log);
        return o;
    }
};
}  // namespace

TEST_F(Physics, TriggerEnterAndExitFollowTheLayerMatrixForObjectsMovedByCode) {
    struct Case {
        const char* layerB;
        bool allowed;
    } cases[] = {{"Prop", true}, {"Wall", false}};
    for (auto& k : cases) {
        scene().reset();
        log.clear();
        int bullet = Layers::getOrAdd("Bullet");
        PhysicsWorld::instance().setLayerCollision(bullet, Layers::getOrAdd("Wall"), false);
        SceneObject* b = box("bullet", "Bullet", {0, 0, -5}, {0.2f, 0.2f, 0.2f});
        box("target", k.layerB, {0, 0, 0});
        step();
        EXPECT_TRUE(log.empty());
        // Moved only by setting the position between steps, as a tween does.
        b->setPosition({0, 0, -0.4f});
        step();
        b->setPosition({0, 0, 0.3f});  // still inside: no second enter
        step();
        b->setPosition({0, 0, 5});
        step();
        if (k.allowed) {
            EXPECT_EQ(log, (std::vector<std::string>{"bullet+target", "target+bullet", "bullet-target",
                                                     "target-bullet"}))
                << k.layerB;
        } else {
            EXPECT_TRUE(log.empty()) << k.layerB;
        }
    }
}

TEST_F(Physics, ContactsReachTheBodyOwnerAndDeactivationSendsNoExit) {
    SceneObject* hero = scene().createObject("hero");
    hero->addComponent<RigidBody>()->setKinematic(true);
    hero->addComponent<ContactLog>(&log);
    SceneObject* sword = hero->createChild("sword");
    sword->addComponent<SphereCollider>()->setRadius(0.5f);
    sword->addComponent<ContactLog>(&log);
    SceneObject* wall = box("wall", "Default", {0, 0, 0.8f});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"sword+wall", "hero+wall", "wall+sword"}));
    log.clear();
    wall->setActive(false);
    step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PhysicsWorld::instance().contactCount(), 0);
    // Back on while still overlapping: a fresh enter.
    wall->setActive(true);
    step();
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    wall->destroy();
    step(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Physics, ExitsThenEntersArriveInTheOrderTheCollidersWereMade) {
    // Made left to right in id order but placed right to left, so the sweep meets them backwards.
    std::vector<SceneObject*> p;
    for (int i = 0; i < 4; ++i)
        p.push_back(box("p" + std::to_string(i), "Default", {6 - 4.0f * i, 0, 0}, {0.5f, 0.5f, 0.5f}));
    box("zone", "Default", {0, 0, 0}, {20, 1, 1});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"p0+zone", "zone+p0", "p1+zone", "zone+p1", "p2+zone", "zone+p2",
                                             "p3+zone", "zone+p3"}));
    log.clear();
    // In one step: p3 and p1 leave, a newer one comes, p0 stays.
    p[3]->setPosition({-6, 0, 5});
    p[1]->setPosition({2, 0, 5});
    box("p4", "Default", {-8, 0, 0}, {0.5f, 0.5f, 0.5f});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"p1-zone", "zone-p1", "p3-zone", "zone-p3", "zone+p4", "p4+zone"}));
    EXPECT_TRUE(PhysicsWorld::instance().inContact(p[0]->getComponent<BoxCollider>(),
                                                   scene().find("zone")->getComponent<BoxCollider>()));
    EXPECT_EQ(PhysicsWorld::instance().contactCount(), 3);
}

TEST_F(Physics, RotatedBoxesAndResizedCollidersUseExactShapes) {
    // Two boxes whose bounds overlap but whose turned shapes do not.
    SceneObject* a = box("a", "Default", {0, 0, 0});
    a->setEulerAngles({0, 45, 0});
    SceneObject* b = box("b", "Default", {1.3f, 0, 1.3f});
    b->setEulerAngles({0, 45, 0});
    step();
    EXPECT_TRUE(log.empty());
    // Growing the collider makes them touch.
    a->getComponent<BoxCollider>()->setSize({4, 1, 4});
    step();
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    a->getComponent<BoxCollider>()->setEnabled(false);
    step();
    EXPECT_TRUE(log.empty());
}

TEST_F(Physics, BodyFallsUnderGravityOntoASolidFloorAndAnImpulseLiftsIt) {
    PhysicsWorld::instance().setGravity({0, -15, 0});
    SceneObject* floor = scene().createObject("floor");
    auto* fc = floor->addComponent<BoxCollider>();
    fc->setSize({20, 1, 20});
    fc->setTrigger(false);
    floor->setPosition({0, -0.5f, 0});  // top face at y = 0

    SceneObject* hero = scene().createObject("hero");
    hero->setPosition({0, 3, 0});
    auto* body = hero->addComponent<RigidBody>();
    auto* hc = hero->addComponent<BoxCollider>();
    hc->setTrigger(false);
    hc->setCenter({0, 0.5f, 0});  // feet at the object's origin

    step(6);  // 0.1 s: v = -1.5, y about 3 - 0.5 * 15 * 0.01
    EXPECT_NEAR(body->velocity().y, -1.5f, 1e-3f);
    EXPECT_NEAR(hero->position().y, 3 - 0.5f * 15 * 0.1f * 0.1f, 0.02f);
    step(120);
    EXPECT_NEAR(hero->position().y, 0, 1e-3f);
    EXPECT_TRUE(body->grounded());
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);

    body->addImpulse({0, 10, 0});
    EXPECT_NEAR(body->velocity().y, 10, 1e-4f);
    step(10);
    EXPECT_GT(hero->position().y, 1.0f);
    step(120);
    EXPECT_NEAR(hero->position().y, 0, 1e-3f);

    // Mass divides the impulse; a kinematic body ignores gravity and impulses.
    body->setMass(2);
    body->addImpulse({0, 10, 0});
    EXPECT_NEAR(body->velocity().y, 5, 1e-4f);
    body->setKinematic(true);
    hero->setPosition({0, 5, 0});
    step(30);
    EXPECT_NEAR(hero->position().y, 5, 1e-5f);
}

TEST_F(Physics, ZeroTimeStepRunsNoContacts) {
    SceneObject* a = box("a", "Default", {0, 0, 0});
    box("b", "Default", {0, 0, 0.5f});
    Engine::instance().clock().setTimeScale(0);
    step();
    EXPECT_TRUE(log.empty());
    Engine::instance().clock().setTimeScale(1);
    step();
    EXPECT_EQ(log.size(), 2u);
    (void)a;
}

namespace {
struct SelfDestroyOnHit : Component {
    void onTriggerEnter(Collider&) override { object()->destroy(); }
};
}  // namespace

TEST_F(Physics, ABulletDestroyingItselfOnAHitStillHitsItsTarget) {
    // The bullet's collider was made first, so its side of the contact is delivered first.
    SceneObject* b = scene().createObject("bullet");
    b->addComponent<SphereCollider>();
    b->addComponent<SelfDestroyOnHit>();
    box("pillar", "Default", {0, 0, 0.5f});
    step();
    EXPECT_EQ(log, std::vector<std::string>{"pillar+bullet"});
    EXPECT_EQ(scene().find("bullet"), nullptr);
    log.clear();
    step();
    EXPECT_TRUE(log.empty());  // gone without an exit
}

TEST_F(Physics, LongFramesDoNotDropAFastBodyThroughAThinFloor) {
    PhysicsWorld::instance().setGravity({0, -15, 0});
    SceneObject* floor = scene().createObject("floor");
    auto* fc = floor->addComponent<BoxCollider>();
    fc->setSize({20, 0.2f, 20});
    fc->setTrigger(false);
    SceneObject* hero = scene().createObject("hero");
    hero->setPosition({0, 60, 0});
    hero->addComponent<RigidBody>();
    hero->addComponent<SphereCollider>()->setTrigger(false);
    step(20, 1.0 / 3);  // the longest frame the clock allows
    EXPECT_NEAR(hero->position().y, 0.6f, 1e-3f);
}

TEST_F(Physics, AnObjectMovedOnlyByATweenEntersAndLeaves) {
    Tweens::reset();
    Tweens::install();
    SceneObject* mover = box("mover", "Default", {0, 0, -5}, {0.5f, 0.5f, 0.5f});
    box("gate", "Default", {0, 0, 0}, {2, 2, 0.2f});
    SceneTweens::move(mover, {0, 0, 5}, 1.0f);
    step(10);  // still short of the gate
    EXPECT_TRUE(log.empty());
    step(60);
    EXPECT_EQ(log, (std::vector<std::string>{"mover+gate", "gate+mover", "mover-gate", "gate-mover"}));
    EXPECT_NEAR(mover->position().z, 5, 1e-4);
    Tweens::reset();
}

namespace {
// Every trigger event a collider's object hears: (its collider, the other collider, enter or exit).
struct PairEvents : Component {
    using Event = std::tuple<uint64_t, uint64_t, bool>;
    std::vector<Event>* out;
    explicit PairEvents(std::vector<Event>* o) : out(o) {}
    uint64_t self() const { return object()->getComponent<SphereCollider>()->objectId(); }
    void onTriggerEnter(Collider& other) override { out->emplace_back(self(), other.objectId(), true); }
    void onTriggerExit(Collider& other) override { out->emplace_back(self(), other.objectId(), false); }
};
}  // namespace

// Colliders that come, go, pause and move every step, as bullets do (passing each other, so that their
// places in the sweep change): every step the reported contacts are exactly the overlapping pairs the
// layer matrix allows with a trigger among them, an enter goes to both sides of each new one and an exit
// to both sides of each ended one whose colliders are both still there and taking part. With layers:
// some meet their own layer and some do not, one is outside the matrix, some colliders are solid, and
// now and then a collider changes layer.
TEST_F(Physics, ContactsMatchTheOverlapsWhileCollidersComeGoAndMove) {
    struct Case {
        const char* name;
        int balls;
        bool layered;
    } cases[] = {{"one layer", 40, false}, {"layer matrix", 70, true}};
    for (const Case& k : cases) {
        scene().reset();
        PhysicsWorld& w = PhysicsWorld::instance();
        // Bullet and Prop meet nothing of their own layer, Hero meets no Pickup; Enemy meets all.
        const int bullet = Layers::getOrAdd("Bullet"), prop = Layers::getOrAdd("Prop"),
                  enemy = Layers::getOrAdd("Enemy"), hero = Layers::getOrAdd("Hero"),
                  pickup = Layers::getOrAdd("Pickup");
        w.setLayerCollision(bullet, bullet, false);
        w.setLayerCollision(prop, prop, false);
        w.setLayerCollision(hero, pickup, false);
        const int layers[] = {bullet, bullet, bullet, prop, enemy, enemy, hero, pickup, 40};
        struct Ball {
            SceneObject* o;
            float r;
            uint64_t id;
            bool trigger;
        };
        std::vector<Ball> balls;
        std::vector<PairEvents::Event> events;
        uint32_t seed = 7;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        auto pickLayer = [&] { return layers[static_cast<size_t>(rnd(0, std::size(layers) - 0.01f))]; };
        auto spawn = [&] {
            SceneObject* o = scene().createObject("ball");
            o->setPosition({rnd(-3, 3), 0, rnd(-10, 10)});
            float r = rnd(0.2f, 0.8f);
            auto* c = o->addComponent<SphereCollider>();
            c->setRadius(r);
            if (k.layered) {
                o->setLayer(pickLayer());
                c->setTrigger(rnd(0, 1) < 0.8f);
            }
            o->addComponent<PairEvents>(&events);
            balls.push_back({o, r, c->objectId(), c->isTrigger()});
        };
        std::set<std::pair<uint64_t, uint64_t>> before;  // pairs in contact after the last step
        for (int i = 0; i < k.balls; ++i) spawn();
        for (int s = 0; s < 120; ++s) {
            for (auto& b : balls) b.o->translate({rnd(-0.3f, 0.3f), 0, rnd(-0.6f, 0.9f)}, true);
            if (s % 3 == 0) {
                size_t i = static_cast<size_t>(rnd(0, static_cast<float>(balls.size()) - 0.01f));
                balls[i].o->destroyImmediate();
                balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(i));
                spawn();
            }
            if (k.layered && s % 5 == 0) balls[static_cast<size_t>(s) % balls.size()].o->setLayer(pickLayer());
            Ball& paused = balls[static_cast<size_t>(s) % balls.size()];
            paused.o->setActive(s % 2 == 0);
            events.clear();
            step();
            int overlaps = 0;
            std::set<std::pair<uint64_t, uint64_t>> now;
            std::set<uint64_t> taking;  // colliders still there and active
            for (const Ball& b : balls)
                if (b.o->activeInHierarchy()) taking.insert(b.id);
            for (size_t i = 0; i < balls.size(); ++i)
                for (size_t j = i + 1; j < balls.size(); ++j) {
                    const Ball& a = balls[i];
                    const Ball& b = balls[j];
                    bool on = a.o->activeInHierarchy() && b.o->activeInHierarchy() && (a.trigger || b.trigger) &&
                              w.layersCollide(a.o->layer(), b.o->layer()) &&
                              glm::length(a.o->position() - b.o->position()) < a.r + b.r;
                    overlaps += on;
                    if (on) now.insert(std::minmax(a.id, b.id));
                    ASSERT_EQ(w.inContact(a.o->getComponent<SphereCollider>(), b.o->getComponent<SphereCollider>()),
                              on)
                        << k.name << ", step " << s;
                }
            EXPECT_EQ(w.contactCount(), overlaps) << k.name << ", step " << s;
            std::vector<PairEvents::Event> want;
            for (auto [a, b] : now)
                if (!before.count({a, b})) want.insert(want.end(), {{a, b, true}, {b, a, true}});
            for (auto [a, b] : before)
                if (!now.count({a, b}) && taking.count(a) && taking.count(b))
                    want.insert(want.end(), {{a, b, false}, {b, a, false}});
            std::sort(want.begin(), want.end());
            std::sort(events.begin(), events.end());
            ASSERT_EQ(events, want) << k.name << ", step " << s;
            before = now;
        }
    }
}
