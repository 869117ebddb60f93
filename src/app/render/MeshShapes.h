#pragma once
// The unit primitive meshes (centred on the origin, size 1), indexed, with lighter levels of detail
// for the round ones seen small.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

enum class MeshKind { Box = 0, Sphere, Cylinder, Capsule, Plane, Quad, Count };

struct MeshVertex {
    glm::vec3 p, n;
};

struct MeshShape {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

// Round kinds come in levels of detail: 0 is the fine mesh, each next one lighter.
constexpr int kLevels = 4;
// The levels a kind has (1 for kinds without lighter meshes).
int levelCount(MeshKind kind);
// The mesh of a kind at a level (the fine one for kinds without that level).
MeshShape makeShape(MeshKind kind, int level = 0);
// Closed meshes wound counter-clockwise seen from outside: their back faces may be culled.
bool isClosedShape(MeshKind kind);
// The radius of the unit mesh's bounding sphere.
float shapeRadius(MeshKind kind);
// How far a level's outline may stray from the true round shape's: a level-2 sphere's just under
// 16 px across. Too little to see.
constexpr float kMaxStrayPx = 0.65f;
// A bound, in pixels, on how far a level's outline strays from the true round shape's, for an instance
// whose unit x, y and z axes show on screen as the columns of `axesPx`.
float levelStray(MeshKind kind, int level, const glm::mat3x2& axesPx);
// The lightest level whose outline stays within kMaxStrayPx (0 when none does, or for other kinds).
int levelFor(MeshKind kind, const glm::mat3x2& axesPx);
