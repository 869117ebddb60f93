// The primitive meshes: closed ones wound counter-clockwise seen from outside (their back faces are
// culled), indices within their vertices, each level of detail lighter than the one before, and drawn
// only where its outline keeps to the fine one's.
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
        for (int level = 0; level < levelCount(k); ++level) {
            SCOPED_TRACE(std::string(nameOf(k)) + " level " + std::to_string(level));
            MeshShape s = makeShape(k, level);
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

TEST(MeshShapes, IndexedMeshesShareVerticesAndEachLevelIsLighter) {
    MeshShape box = makeShape(MeshKind::Box);
    EXPECT_EQ(box.indices.size(), 36u);
    EXPECT_EQ(box.vertices.size(), 24u);  // four corners per face, each with its face's normal
    for (MeshKind k : {MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule}) {
        SCOPED_TRACE(nameOf(k));
        ASSERT_EQ(levelCount(k), kLevels);
        MeshShape fine = makeShape(k);
        EXPECT_LT(fine.vertices.size() * 2, fine.indices.size());
        for (int level = 1; level < kLevels; ++level)
            EXPECT_LT(makeShape(k, level).indices.size(), makeShape(k, level - 1).indices.size());
    }
    EXPECT_EQ(levelCount(MeshKind::Box), 1);
    EXPECT_EQ(makeShape(MeshKind::Box, 2).indices, box.indices) << "a box has one mesh";
    EXPECT_EQ(levelFor(MeshKind::Box, glm::mat3x2(0.5f)), 0);
}

// A convex mesh's reach along a direction (its support): two convex outlines differ by at most the
// largest difference of their reaches.
namespace {
float reach(const MeshShape& m, glm::vec3 dir) {
    float best = -1e30f;
    for (const auto& v : m.vertices) best = std::max(best, glm::dot(v.p, dir));
    return best;
}

// How far, in pixels, a level's outline strays from the fine one's on screen, the unit axes showing as
// the columns of axesPx: on screen, along u, the mesh reaches as far as its unit mesh along A^T u.
float measuredStray(MeshKind kind, int level, const glm::mat3x2& axesPx) {
    MeshShape fine = makeShape(kind), lighter = makeShape(kind, level);
    float worst = 0;
    for (int i = 0; i < 720; ++i) {
        float a = 3.14159265f * i / 360;
        glm::vec2 u(std::cos(a), std::sin(a));
        glm::vec3 w(glm::dot(axesPx[0], u), glm::dot(axesPx[1], u), glm::dot(axesPx[2], u));
        worst = std::max(worst, std::abs(reach(fine, w) - reach(lighter, w)));
    }
    return worst;
}

glm::mat3x2 axes(glm::vec2 x, glm::vec2 y, glm::vec2 z) { return glm::mat3x2(x, y, z); }
}  // namespace

// The lightest level whose outline keeps within kMaxStrayPx of the true shape's is drawn: its outline
// and the fine one's then differ by no more (measured here from the meshes themselves), and the bound
// the choice rests on holds for every level. A level-2 sphere just under 16 px across is the measure.
TEST(MeshShapes, TheLightestLevelIsChosenWhoseOutlineKeepsToTheFineOnes) {
    EXPECT_LT(levelStray(MeshKind::Sphere, 2, axes({15.9f, 0}, {0, 15.9f}, {0, 0})), kMaxStrayPx);
    EXPECT_GT(levelStray(MeshKind::Sphere, 2, axes({16.1f, 0}, {0, 16.1f}, {0, 0})), kMaxStrayPx);
    struct Case {
        const char* what;
        MeshKind kind;
        glm::mat3x2 axesPx;
        int level;
    };
    const Case cases[] = {
        {"sphere 5 px", MeshKind::Sphere, axes({5, 0}, {0, 5}, {0, 0}), 3},
        {"sphere 15.9 px", MeshKind::Sphere, axes({15.9f, 0}, {0, 15.9f}, {0, 0}), 2},
        {"sphere 16.1 px", MeshKind::Sphere, axes({16.1f, 0}, {0, 16.1f}, {0, 0}), 1},
        {"sphere 40 px", MeshKind::Sphere, axes({40, 0}, {0, 40}, {0, 0}), 0},
        {"sphere turned, 12 px", MeshKind::Sphere, axes({8.5f, 8.5f}, {-8.5f, 8.5f}, {0, 0}), 2},
        {"axes on one line", MeshKind::Sphere, axes({10, 0}, {10, 0}, {10, 0}), 2},  // 17.3 px across
        {"bullet end-on, 12 px wide", MeshKind::Capsule, axes({12, 0}, {0, 1}, {0, 12}), 2},
        {"bullet across, 12 x 30 px", MeshKind::Capsule, axes({12, 0}, {0, 15}, {0, 0}), 2},
        {"bullet across, 12 x 60 px", MeshKind::Capsule, axes({12, 0}, {0, 30}, {0, 0}), 1},
        {"beam 4 x 300 px", MeshKind::Capsule, axes({4, 0}, {0, 150}, {0, 0}), 0},
        {"pillar 6 x 300 px", MeshKind::Cylinder, axes({6, 0}, {0, 300}, {0, 0}), 3},
        {"cylinder 30 px wide", MeshKind::Cylinder, axes({30, 0}, {0, 5}, {0, 10}), 1},
        {"cylinder 80 px wide", MeshKind::Cylinder, axes({80, 0}, {0, 5}, {0, 10}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(levelFor(c.kind, c.axesPx), c.level);
        EXPECT_LE(measuredStray(c.kind, levelFor(c.kind, c.axesPx), c.axesPx), kMaxStrayPx);
        for (int level = 1; level < kLevels; ++level)
            EXPECT_GE(levelStray(c.kind, level, c.axesPx) + 1e-3f, measuredStray(c.kind, level, c.axesPx))
                << "level " << level;
    }
}
