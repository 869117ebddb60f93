// Floating words over the hero stay inside the screen: the drawer shifts a board sideways until its
// whole width is on screen, and leaves one that already is where it is.
#include <gtest/gtest.h>

#include "app/SceneDrawer.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFixture.h"

using namespace engine;

using KeptOnScreen = SceneFixture;

TEST_F(KeptOnScreen, ABoardOverTheEdgeComesInsideAndOneInsideStays) {
    Camera::setScreenSize(576, 1024);
    SceneObject* o = scene().createObject("cam");
    o->setPosition({0, 6, -8});
    o->setEulerAngles({25, 0, 0});
    auto* cam = o->addComponent<Camera>();
    glm::vec3 ahead = o->position() + o->forward() * 10.0f;
    auto edges = [&](glm::vec3 c, float w) {
        glm::vec3 l = cam->worldToScreenPoint(c - o->right() * (w / 2));
        glm::vec3 r = cam->worldToScreenPoint(c + o->right() * (w / 2));
        return std::make_pair(l.x, r.x);
    };
    const float w = 3.0f;
    struct Case {
        float side;  // world units right of the view's centre line
        bool moves;
    };
    for (Case c : {Case{-4.5f, true}, Case{4.5f, true}, Case{0.5f, false}, Case{-1.0f, false}}) {
        glm::vec3 centre = ahead + o->right() * c.side;
        glm::vec3 at = SceneDrawer::keptOnScreen(*cam, centre, w);
        auto [l, r] = edges(at, w);
        EXPECT_GE(l, 0) << c.side;
        EXPECT_LE(r, 576) << c.side;
        EXPECT_EQ(glm::length(at - centre) > 1e-4f, c.moves) << c.side;
        EXPECT_NEAR(cam->worldToScreenPoint(at).y, cam->worldToScreenPoint(centre).y, 0.5f) << c.side;
    }
    // Wider than the screen: in the middle.
    glm::vec3 wide = SceneDrawer::keptOnScreen(*cam, ahead + o->right() * 3.0f, 40.0f);
    EXPECT_NEAR(cam->worldToScreenPoint(wide).x, 288, 0.5f);
}
