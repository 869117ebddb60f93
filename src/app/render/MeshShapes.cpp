#include "app/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {
constexpr float kPi = 3.14159265358979f;

using V = MeshVertex;

void addTri(std::vector<V>& out, V a, V b, V c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Unit meshes centred on the origin, size 1 (radius 0.5).
std::vector<V> makeBox() {
    std::vector<V> v;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto& f : n) {
        glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 w = glm::cross(f, u);
        glm::vec3 c = f * 0.5f;
        V a{c - u * 0.5f - w * 0.5f, f}, b{c + u * 0.5f - w * 0.5f, f}, d{c + u * 0.5f + w * 0.5f, f},
            e{c - u * 0.5f + w * 0.5f, f};
        addTri(v, a, b, d);
        addTri(v, a, d, e);
    }
    return v;
}

std::vector<V> makeSphere(int seg = 20, int rings = 12, float stretch = 0) {
    // stretch > 0 makes a capsule: hemispheres pulled apart by stretch along y.
    std::vector<V> v;
    auto at = [&](int r, int s) {
        float phi = kPi * r / rings, th = 2 * kPi * s / seg;
        glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
        glm::vec3 p = n * 0.5f;
        if (stretch > 0) p.y += (r <= rings / 2 ? stretch : -stretch);
        return V{p, n};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < seg; ++s) {
            V a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            addTri(v, a, c, b);
            addTri(v, a, d, c);
        }
        if (stretch > 0 && r == rings / 2 - 1) {
            for (int s = 0; s < seg; ++s) {
                V a = at(r + 1, s), d = at(r + 1, s + 1);
                V b = a, c = d;
                b.p.y -= 2 * stretch;
                c.p.y -= 2 * stretch;
                addTri(v, a, c, b);
                addTri(v, a, d, c);
            }
        }
    }
    return v;
}

std::vector<V> makeCylinder(int seg = 20) {
    std::vector<V> v;
    for (int s = 0; s < seg; ++s) {
        float a0 = 2 * kPi * s / seg, a1 = 2 * kPi * (s + 1) / seg;
        glm::vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        V b0{n0 * 0.5f + glm::vec3(0, -0.5f, 0), n0}, b1{n1 * 0.5f + glm::vec3(0, -0.5f, 0), n1};
        V t0{n0 * 0.5f + glm::vec3(0, 0.5f, 0), n0}, t1{n1 * 0.5f + glm::vec3(0, 0.5f, 0), n1};
        addTri(v, b0, t1, b1);
        addTri(v, b0, t0, t1);
        glm::vec3 up(0, 1, 0);
        addTri(v, V{{0, 0.5f, 0}, up}, V{t1.p, up}, V{t0.p, up});
        addTri(v, V{{0, -0.5f, 0}, -up}, V{b0.p, -up}, V{b1.p, -up});
    }
    return v;
}

std::vector<V> makePlane() {
    // Lies in x/z, facing +y.
    glm::vec3 n(0, 1, 0);
    V a{{-0.5f, 0, -0.5f}, n}, b{{0.5f, 0, -0.5f}, n}, c{{0.5f, 0, 0.5f}, n}, d{{-0.5f, 0, 0.5f}, n};
    std::vector<V> v;
    addTri(v, a, c, b);
    addTri(v, a, d, c);
    return v;
}

std::vector<V> makeQuad() {
    // Lies in x/y, facing -z (towards a camera looking along +z) and +z.
    std::vector<V> v;
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 n(0, 0, side);
        V a{{-0.5f, -0.5f, 0}, n}, b{{0.5f, -0.5f, 0}, n}, c{{0.5f, 0.5f, 0}, n}, d{{-0.5f, 0.5f, 0}, n};
        if (side > 0) {
            addTri(v, a, b, c);
            addTri(v, a, c, d);
        } else {
            addTri(v, a, c, b);
            addTri(v, a, d, c);
        }
    }
    return v;
}

// Shares the vertices that are equal in position and normal; the triangles keep their order.
MeshShape indexed(const std::vector<V>& soup) {
    MeshShape s;
    std::map<std::tuple<float, float, float, float, float, float>, uint16_t> seen;
    for (const V& v : soup) {
        auto key = std::make_tuple(v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z);
        auto it = seen.find(key);
        if (it == seen.end()) {
            it = seen.emplace(key, static_cast<uint16_t>(s.vertices.size())).first;
            s.vertices.push_back(v);
        }
        s.indices.push_back(it->second);
    }
    return s;
}
}  // namespace

namespace {
// Segments around y and rings from pole to pole of each level.
struct Level {
    int segments, rings;
};
constexpr Level kLevelsOf[kLevels] = {{20, 12}, {14, 8}, {10, 6}, {8, 4}};

// The largest singular value of a 2 x n matrix given by the sums of its rows' squares and products.
float largestSingular(float xx, float xy, float yy) {
    float mid = 0.5f * (xx + yy), half = 0.5f * (xx - yy);
    return std::sqrt(std::max(0.0f, mid + std::sqrt(half * half + xy * xy)));
}
}  // namespace

int levelCount(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Cylinder || kind == MeshKind::Capsule ? kLevels : 1;
}

MeshShape makeShape(MeshKind kind, int level) {
    const Level l = kLevelsOf[std::clamp(level, 0, levelCount(kind) - 1)];
    switch (kind) {
        case MeshKind::Box:
            return indexed(makeBox());
        case MeshKind::Sphere:
            return indexed(makeSphere(l.segments, l.rings));
        case MeshKind::Cylinder:
            return indexed(makeCylinder(l.segments));
        case MeshKind::Capsule:
            return indexed(makeSphere(l.segments, l.rings, 0.5f));
        case MeshKind::Plane:
            return indexed(makePlane());
        case MeshKind::Quad:
            return indexed(makeQuad());
        case MeshKind::Count:
            break;
    }
    return {};
}

bool isClosedShape(MeshKind kind) {
    return kind == MeshKind::Box || kind == MeshKind::Sphere || kind == MeshKind::Cylinder ||
           kind == MeshKind::Capsule;
}

float levelStray(MeshKind kind, int level, const glm::mat3x2& a) {
    if (levelCount(kind) == 1) return 0;
    const Level l = kLevelsOf[std::clamp(level, 0, kLevels - 1)];
    // A polygon of n sides inscribed in a circle holds the circle shrunk by cos(pi / n): the mesh holds
    // the round shape shrunk by c across y (its segments) and by k along its meridians (its rings, only
    // for the sphere and the capsule's caps; a capsule is a sphere drawn out along y, and so is each of
    // its levels: they stray as the sphere's). On screen, in a direction u, the true shape reaches
    // |A^T u| / 2 and the mesh at least k |E A^T u| / 2, E = diag(c, 1, c); their difference is at most
    // ((1 - k) |A^T u| + k (1 - c) |A_xz^T u|) / 2, A_xz the x and z columns only.
    const float c = std::cos(kPi / static_cast<float>(l.segments));
    const float k = kind == MeshKind::Cylinder ? 1.0f : std::cos(kPi / static_cast<float>(2 * l.rings));
    const glm::vec2 x = a[0], y = a[1], z = a[2];
    float xzXX = x.x * x.x + z.x * z.x, xzXY = x.x * x.y + z.x * z.y, xzYY = x.y * x.y + z.y * z.y;
    float across = largestSingular(xzXX, xzXY, xzYY);
    float whole = largestSingular(xzXX + y.x * y.x, xzXY + y.x * y.y, xzYY + y.y * y.y);
    return 0.5f * ((1 - k) * whole + k * (1 - c) * across);
}

int levelFor(MeshKind kind, const glm::mat3x2& axesPx) {
    for (int level = levelCount(kind) - 1; level > 0; --level)
        if (levelStray(kind, level, axesPx) <= kMaxStrayPx) return level;
    return 0;
}

float shapeRadius(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return 0.8661f;  // half the cube's diagonal
        case MeshKind::Sphere:
            return 0.5f;
        case MeshKind::Capsule:
            return 1.0f;  // hemispheres pulled 0.5 apart
        default:
            return 0.7072f;  // cylinder, plane and quad corners
    }
}
