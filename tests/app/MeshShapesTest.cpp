// The primitive meshes: closed ones wound counter-clockwise seen from outside (their back faces are
// culled), indices within their vertices, coarse meshes lighter than the fine ones.
#include "app/render/MeshShapes.h"

#include <gtest/gtest.h>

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
