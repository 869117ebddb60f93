#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/Euler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFixture.h"

using namespace engine;

namespace {
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
using Transform = SceneFixture;
}  // namespace

TEST_F(Transform, WorldAndLocalRoundTripUnderRotatedScaledParent) {
    SceneObject* p = scene().createObject("p");
    p->setPosition({10, 0, 0});
    p->setEulerAngles({0, 90, 0});
    p->setLocalScale({2, 2, 2});
    SceneObject* c = p->createChild("c");
    c->setLocalPosition({0, 0, 1});
    // Parent yaw 90 turns local +Z to world +X; scale 2 doubles the offset.
    expectNear(c->position(), {12, 0, 0});
    expectNear(c->forward(), {1, 0, 0});
    c->setPosition({10, 3, -4});
    expectNear(c->position(), {10, 3, -4});
    expectNear(p->transformPoint(c->localPosition()), {10, 3, -4});
    expectNear(p->inverseTransformPoint({10, 3, -4}), c->localPosition());
    // Moving the parent carries the child (cached world pose must follow).
    p->setPosition({0, 0, 0});
    expectNear(c->position(), {0, 3, -4});

    // Directions ignore scale; vectors do not.
    expectNear(p->transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(p->inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    expectNear(p->transformVector({0, 0, 1}), {2, 0, 0});

    c->setRotation(Euler::toQuat({0, 180, 0}));
    expectNear(c->eulerAngles(), {0, 180, 0});
    expectNear(c->localEulerAngles(), {0, 90, 0});
}

TEST_F(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    SceneObject* p = scene().createObject("p");
    p->setPosition({5, 0, 5});
    p->setEulerAngles({0, 45, 0});
    SceneObject* o = scene().createObject("o");
    o->setPosition({1, 2, 3});
    o->setParent(p, true);
    expectNear(o->position(), {1, 2, 3});
    expectNear(o->eulerAngles(), {0, 0, 0});
    o->setParent(nullptr, false);
    EXPECT_EQ(o->parent(), nullptr);
    expectNear(o->position(), o->localPosition());
    // A parent cannot become a child of its own subtree.
    SceneObject* c = p->createChild("c");
    p->setParent(c);
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(Transform, EulerRoundTripsIncludingZXYOrder) {
    struct Case {
        glm::vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{30, 0, 0}, {30, 0, 0}},      {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{-45, 370, 5}, {315, 10, 5}}, {{0, 180, 0}, {0, 180, 0}},
    };
    for (auto& k : cases) {
        glm::vec3 e = Euler::fromQuat(Euler::toQuat(k.in));
        expectNear(e, k.out, 2e-3f);
    }
    // Z applies first, then X, then Y: roll 90 turns +X to +Y, which yaw leaves alone.
    glm::quat q = Euler::toQuat({0, 90, 90});
    expectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
    expectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(Transform, LookAtAndRotateAboutOwnAxis) {
    SceneObject* o = scene().createObject("o");
    o->setPosition({0, 0, 0});
    o->lookAt({0, 0, -5});
    expectNear(o->forward(), {0, 0, -1});
    o->rotate({0, 90, 0});
    expectNear(o->forward(), {-1, 0, 0});
    o->translate({0, 0, 2});
    expectNear(o->position(), {-2, 0, 0});
}

// The world poses are cached and marked stale lazily; after any mix of moves, reads and reparenting
// each must equal the product of the locals up the chain.
TEST_F(Transform, CachedWorldPosesFollowEveryMoveReadAndReparent) {
    std::vector<SceneObject*> objs{scene().createObject("r0"), scene().createObject("r1")};
    uint32_t seed = 12345;
    auto next = [&](uint32_t mod) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % mod;
    };
    auto brute = [](const SceneObject* o) {
        glm::mat4 m(1);
        for (; o; o = o->parent())
            m = glm::translate(glm::mat4(1), o->localPosition()) * glm::mat4_cast(o->localRotation()) *
                glm::scale(glm::mat4(1), o->localScale()) * m;
        return glm::vec3(m[3]);
    };
    for (int step = 0; step < 600; ++step) {
        SceneObject* o = objs[next(static_cast<uint32_t>(objs.size()))];
        float f = static_cast<float>(next(100)) / 10.0f - 5.0f;
        switch (next(6)) {
            case 0:
                if (objs.size() < 40) objs.push_back(o->createChild("c"));
                break;
            case 1:
                o->setLocalPosition(o->localPosition() + glm::vec3(f, -f * 0.5f, 1));
                break;
            case 2:
                o->setLocalRotation(o->localRotation() * glm::angleAxis(f * 0.3f, glm::vec3(0, 1, 0)));
                break;
            case 3:
                o->setLocalScale(glm::vec3(1 + std::abs(f) * 0.1f));
                break;
            case 4: {
                SceneObject* to = objs[next(static_cast<uint32_t>(objs.size()))];
                if (to != o && !to->isChildOf(o)) o->setParent(next(2) ? to : nullptr, next(2) == 0);
                break;
            }
            default:
                (void)o->position();  // a read cleans this object and its ancestors only
                break;
        }
        for (SceneObject* x : objs) {
            if (next(3) == 0) continue;  // not all are read every step
            glm::vec3 want = brute(x), got = x->position();
            ASSERT_LT(glm::length(got - want), 1e-3f * (1 + glm::length(want))) << "step " << step;
        }
    }
}
