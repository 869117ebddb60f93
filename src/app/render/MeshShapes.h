#pragma once
// The unit primitive meshes (centred on the origin, size 1), indexed, with a coarse level of detail for
// the round ones seen small.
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

// The fine mesh of a kind, or its coarse one (the fine one for kinds without).
MeshShape makeShape(MeshKind kind, bool coarse = false);
bool hasCoarseShape(MeshKind kind);
// Closed meshes wound counter-clockwise seen from outside: their back faces may be culled.
bool isClosedShape(MeshKind kind);
// The radius of the unit mesh's bounding sphere.
float shapeRadius(MeshKind kind);
// Below this many pixels across, a sphere's coarse outline strays from its fine one by about 0.6 px at
// most: too little to see.
constexpr float kCoarseBelowPixels = 16.0f;
// Whether a round kind's coarse mesh, its unit axes scaled to axesPx pixels, keeps to the fine one's
// outline as closely as such a sphere does (false for kinds without a coarse mesh).
bool coarseLooksTheSame(MeshKind kind, glm::vec3 axesPx);
