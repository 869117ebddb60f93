/*
 * Checks that a camera's world-to-screen projection and its way back agree, first with the default
 * projection and then with the orthographic one. The z of a screen point carries its distance,
 * which is what lets a 2D position be turned back into one world point.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/SceneFixture.h"

using namespace engine;

using CameraTest = SceneFixture;

TEST_F(CameraTest, WorldToScreenAndBackAtADepth) {
    // A 576 by 1024 screen has its centre at (288, 512), the values expected below.
    Camera::setScreenSize(576, 1024);
    SceneObject* o = scene().createObject("cam");
    o->setTag("MainCamera");
    o->setPosition({0, 5, -10});
    o->setEulerAngles({20, 30, 0});
    auto* cam = o->addComponent<Camera>();
    // The second camera has no tag, so main() must still give the tagged one.
    scene().createObject("other")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);

    // A point straight ahead lands in the screen centre at its distance.
    glm::vec3 ahead = o->position() + o->forward() * 7.0f;
    glm::vec3 s = cam->worldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 288, 1e-2);
    EXPECT_NEAR(s.y, 512, 1e-2);
    EXPECT_NEAR(s.z, 7, 1e-4);
    // Right of the camera is right on screen, up is up (origin bottom-left).
    glm::vec3 r = cam->worldToScreenPoint(ahead + o->right());
    glm::vec3 u = cam->worldToScreenPoint(ahead + o->up());
    EXPECT_GT(r.x, s.x);
    EXPECT_GT(u.y, s.y);

    for (glm::vec3 p : {glm::vec3(1, 2, 3), glm::vec3(-4, 0, 20), glm::vec3(3, -1, 0.5f)}) {
        glm::vec3 sp = cam->worldToScreenPoint(p);
        glm::vec3 back = cam->screenToWorldPoint(sp);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        EXPECT_NEAR(back.z, p.z, 1e-3);
    }
    cam->orthographic = true;
    glm::vec3 sp = cam->worldToScreenPoint({2, 1, 4});
    glm::vec3 back = cam->screenToWorldPoint(sp);
    // The length of the difference covers all three axes in one check.
    EXPECT_NEAR(glm::length(back - glm::vec3(2, 1, 4)), 0, 1e-3);
}
