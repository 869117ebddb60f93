/*
 * Checks the scene tree searches, the rotation between two directions and the 2D segment tests on
 * small inputs worked out by hand. The tree tests build a few SceneObjects on the stack and
 * compare the results by pointer. The geometry tests concentrate on degenerate input: opposite or
 * equal directions, touching ends and parallel lines.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "framework/core/KVMath.h"
#include "framework/core/Tools3D.h"

namespace {
struct Marker : engine::Component {};
}  // namespace

TEST(Tools3D, FindChildSearchesDepthFirstInHierarchyOrder) {
    engine::SceneObject root("root");
    auto* first = root.createChild("first");
    auto* deep = first->createChild("sub")->createChild("target");
    root.createChild("target");
    // The whole subtree of "first" is searched before its sibling, so the deeper node wins. A
    // breadth-first search would return the direct child instead.
    EXPECT_EQ(Tools3D::findChild(&root, "target"), deep);
    EXPECT_EQ(Tools3D::findChild(&root, "root"), &root);
    EXPECT_EQ(Tools3D::findChild(&root, "nope"), nullptr);
    EXPECT_EQ(Tools3D::findChild(nullptr, "root"), nullptr);
}

TEST(Tools3D, ComponentsAndLayersOverTheSubtree) {
    engine::SceneObject root("root");
    root.addComponent<Marker>();
    auto* a = root.createChild("a");
    auto* a1 = a->createChild("a1");
    auto* b = root.createChild("b");
    // Added in the order a1, b, a, so the expected a, a1, b can come from walking the hierarchy
    // and not from the order of creation.
    Marker* ma1 = a1->addComponent<Marker>();
    Marker* mb = b->addComponent<Marker>();
    Marker* ma = a->addComponent<Marker>();
    std::vector<Marker*> found;
    Tools3D::findComponents(&root, found);
    EXPECT_EQ(found, (std::vector<Marker*>{ma, ma1, mb}));  // root excluded
    Tools3D::setAllLayer(&root, 5);
    EXPECT_EQ(a1->layer(), 5);
    EXPECT_EQ(b->layer(), 5);
}

TEST(Tools3D, FromToRotation) {
    float angle = 0;
    glm::quat q = Tools3D::createQuaternionFromTo({1, 0, 0}, {0, 1, 0}, angle);
    EXPECT_NEAR(angle, 90, 1e-3);
    glm::vec3 r = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(r.y, 1, 1e-5);
    // Opposite directions have a zero cross product, so it gives no axis to turn about. The
    // lengths 2 and 1 also show that the inputs need not be unit vectors.
    q = Tools3D::createQuaternionFromTo({0, 0, 2}, {0, 0, -1}, angle);  // opposite: half a turn
    EXPECT_NEAR(angle, 180, 1e-3);
    r = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(r.z, -1, 1e-5);
    // Equal directions of length 3 and 1: an unnormalised dot product of 3 would be outside the
    // range of acos and give NaN.
    q = Tools3D::createQuaternionFromTo({0, 3, 0}, {0, 1, 0}, angle);
    EXPECT_NEAR(angle, 0, 1e-3);
    EXPECT_FALSE(std::isnan(q.w));
}

TEST(KVMath, SegmentTests) {
    glm::vec2 p;
    EXPECT_TRUE(KVMath::segment_segment({0, 0}, {2, 2}, {0, 2}, {2, 0}, p));
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_FALSE(KVMath::segment_segment({0, 0}, {1, 1}, {1, 1}, {2, 0}, p));  // touching end points
    EXPECT_FALSE(KVMath::segment_segment({0, 0}, {2, 0}, {0, 1}, {2, 1}, p));  // parallel
    KVMath::Rect r{0, 0, 4, 4};
    // The segment crosses both x = 0 and x = 4, so the result depends on the order in which the
    // edges are tried.
    EXPECT_TRUE(KVMath::segment_rect({-1, 2}, {5, 2}, r, p));
    EXPECT_NEAR(p.x, 0, 1e-5);  // left edge first
    EXPECT_TRUE(KVMath::segment_rect({2, 2}, {2, 6}, r, p));
    EXPECT_NEAR(p.y, 4, 1e-5);
    // Both ends lie inside: the test is against the edges, not the area.
    EXPECT_FALSE(KVMath::segment_rect({1, 1}, {2, 2}, r, p));
    // The ends of a range may come in either order: 3,1 is 1..3, which shares 2..3 with 2..5.
    // Ranges that just touch, as on the next line, do not overlap.
    EXPECT_TRUE(KVMath::segment_overlay(3, 1, 2, 5));
    EXPECT_FALSE(KVMath::segment_overlay(0, 1, 1, 2));
    EXPECT_NEAR(KVMath::easeOutLogic(1), 1, 1e-6);
}
