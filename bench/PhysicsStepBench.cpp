// The physics step of a crowded stage: 2,000 trigger colliders on the road and 500 bullets moved by code
// between steps, with the layer matrix of a run (bullets hit props, not each other). The bunched case is
// the arena's busiest frame: 1,200 bullets within 3 units along the road among 100 targets.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
struct Hits : Component {
    long long* count;
    explicit Hits(long long* c) : count(c) {}
    void onTriggerEnter(Collider&) override { ++*count; }
};

struct Stage {
    std::vector<SceneObject*> bullets;
    long long hits = 0;

    float length;  // of the stretch of road the bullets fly over

    Stage(int props, int bulletCount, bool bulletBodies, bool bunched) : length(props * 0.5f) {
        Engine::instance().reset();
        Scene::instance().reset();
        int prop = Layers::getOrAdd("Prop");
        int bullet = Layers::getOrAdd("Bullet");
        PhysicsWorld& w = PhysicsWorld::instance();
        w.setLayerCollision(prop, prop, false);
        w.setLayerCollision(bullet, bullet, false);
        SceneObject* road = Scene::instance().createObject("road");
        for (int i = 0; i < props; ++i) {
            SceneObject* p = road->createChild("prop");
            p->setLayer(prop);
            p->setLocalPosition({(i % 5) * 2.0f - 4.0f, 0.5f, i * 0.5f});
            p->addComponent<BoxCollider>()->setSize({1, 1, 0.3f});
            p->addComponent<Hits>(&hits);
        }
        SceneObject* pool = Scene::instance().createObject("bullets");
        for (int i = 0; i < bulletCount; ++i) {
            SceneObject* b = pool->createChild("bullet");
            b->setLayer(bullet);
            b->setLocalPosition({(i % 7) * 1.0f - 3.0f, 0.5f, (i % 100) * (bunched ? 0.03f : 0.4f)});
            if (bulletBodies) b->addComponent<RigidBody>()->setKinematic(true);
            b->addComponent<SphereCollider>()->setRadius(0.1f);
            bullets.push_back(b);
        }
    }
    ~Stage() { Scene::instance().reset(); }

    // Bullets fly forward and wrap back to the muzzle, as a pool reuses them.
    void moveBullets(float dz) {
        for (SceneObject* b : bullets) {
            glm::vec3 p = b->localPosition();
            p.z += dz;
            if (p.z > length) p.z -= length;
            b->setLocalPosition(p);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0,
                state.range(3) != 0);
    PhysicsWorld& w = PhysicsWorld::instance();
    for (auto _ : state) {
        stage.moveBullets(0.5f);
        w.step(1.0f / 60);
    }
    state.counters["contacts"] = w.contactCount();
    state.counters["enters/step"] = benchmark::Counter(static_cast<double>(stage.hits) / state.iterations());
}
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"triggers", "bullets", "bodies", "bunched"})
    ->Args({2000, 500, 0, 0})
    ->Args({2000, 500, 1, 0})
    ->Args({100, 1200, 1, 1})
    ->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
