// The primitive meshes: closed ones wound counter-clockwise seen from outside (their back faces are
// culled), indices within their vertices, coarse meshes lighter than the fine ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/MeshShapes.h"

namespace {
const char* nameOf(MeshKind k) {
    const char* names[] = {"box", "sphere", "cylinder", "capsule", "plane", "quad"};
    return names[static_cast<int>(k)];
}
}  // namespace

TEST(MeshShapes, ClosedMeshesFaceOutwardAndStayInsideTheirRadius) {
    for (MeshKind k : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule}) {
        ASSERT_TRUE(isClosedShape(k));
        for (bool coarse : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(k)) + (coarse ? " coarse" : " fine"));
            MeshShape s = makeShape(k, coarse);
            ASSERT_EQ(s.indices.size() % 3, 0u);
            ASSERT_FALSE(s.indices.empty());
            int inward = 0;
            for (size_t i = 0; i < s.indices.size(); i += 3) {
                const MeshVertex& a = s.vertices.at(s.indices[i]);
                const MeshVertex& b = s.vertices.at(s.indices[i + 1]);
                const MeshVertex& c = s.vertices.at(s.indices[i + 2]);
                glm::vec3 face = glm::cross(b.p - a.p, c.p - a.p);
                if (glm::length(face) < 1e-6f) continue;  // the poles' slivers
                if (glm::dot(face, a.n + b.n + c.n) <= 0) ++inward;
            }
            EXPECT_EQ(inward, 0);
            for (const auto& v : s.vertices) EXPECT_LE(glm::length(v.p), shapeRadius(k) + 1e-4f);
        }
    }
    EXPECT_FALSE(isClosedShape(MeshKind::Plane));
    EXPECT_FALSE(isClosedShape(MeshKind::Quad));
}

TEST(MeshShapes, IndexedMeshesShareVerticesAndCoarseOnesAreLighter) {
    MeshShape box = makeShape(MeshKind::Box);
    EXPECT_EQ(box.indices.size(), 36u);
    EXPECT_EQ(box.vertices.size(), 24u);  // four corners per face, each with its face's normal
    for (MeshKind k : {MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule}) {
        SCOPED_TRACE(nameOf(k));
        MeshShape fine = makeShape(k), coarse = makeShape(k, true);
        EXPECT_LT(fine.vertices.size() * 2, fine.indices.size());
        EXPECT_LE(coarse.indices.size() * 2, fine.indices.size());
    }
    EXPECT_EQ(makeShape(MeshKind::Box, true).indices, box.indices) << "a box has no coarse mesh";
}

// A convex mesh's reach along a direction (its support): two convex outlines differ by at most the
// largest difference of their reaches, in any view.
namespace {
float reach(const MeshShape& m, glm::vec3 axes, glm::vec3 dir) {
    float best = -1e30f;
    for (const auto& v : m.vertices) best = std::max(best, glm::dot(v.p * axes, dir));
    return best;
}

// How far, in pixels, the kind's coarse outline strays from its fine one at that size, in any view.
float coarseStray(MeshKind kind, glm::vec3 axesPx) {
    MeshShape fine = makeShape(kind), coarse = makeShape(kind, true);
    float worst = 0;
    for (int i = 0; i < 128; ++i)
        for (int j = 0; j <= 64; ++j) {
            float th = 6.2831853f * i / 128, ph = 3.1415926f * j / 64;
            glm::vec3 dir(std::sin(ph) * std::cos(th), std::cos(ph), std::sin(ph) * std::sin(th));
            worst = std::max(worst, std::abs(reach(fine, axesPx, dir) - reach(coarse, axesPx, dir)));
        }
    return worst;
}
}  // namespace

// The coarse mesh is drawn only where it looks as the fine one does: its outline strays no further than
// a coarse sphere's just under the size where spheres change mesh (about 0.6 px).
TEST(MeshShapes, ACoarseMeshIsChosenOnlyWhereItsOutlineStraysNoFurtherThanASmallSpheres) {
    const float sphere = coarseStray(MeshKind::Sphere, glm::vec3(kCoarseBelowPixels - 0.1f));
    EXPECT_LT(sphere, 0.65f);
    struct Case {
        MeshKind kind;
        glm::vec3 axesPx;
        bool coarse;
    };
    const Case cases[] = {
        {MeshKind::Sphere, {15.9f, 15.9f, 15.9f}, true},
        {MeshKind::Sphere, {16.1f, 16.1f, 16.1f}, false},
        {MeshKind::Sphere, {8, 20, 8}, false},            // stretched: its long axis counts
        {MeshKind::Cylinder, {15.9f, 200, 15.9f}, true},  // no rings: as long as it likes
        {MeshKind::Cylinder, {4, 1, 16.5f}, false},
        {MeshKind::Capsule, {12, 15, 12}, true},  // a bullet: 12 px wide, 30 px long
        {MeshKind::Capsule, {15.9f, 16, 15.9f}, true},
        {MeshKind::Capsule, {15.9f, 22.9f, 15.9f}, true},
        {MeshKind::Capsule, {8, 24, 8}, false},  // caps 12 px long
        {MeshKind::Capsule, {16.2f, 2, 16.2f}, false},
        {MeshKind::Box, {2, 2, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " " + std::to_string(c.axesPx.x) + "x" +
                     std::to_string(c.axesPx.y) + "x" + std::to_string(c.axesPx.z));
        EXPECT_EQ(coarseLooksTheSame(c.kind, c.axesPx), c.coarse);
        if (c.coarse) EXPECT_LE(coarseStray(c.kind, c.axesPx), sphere + 0.01f);
    }
}
