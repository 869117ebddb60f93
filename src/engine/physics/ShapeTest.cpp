/*
 * Decides whether two world-space shapes overlap and, if asked, how to part them. Both public
 * calls go through test(), which picks a routine by shape kind; a null push pointer asks for the
 * yes or no alone. Shapes that merely touch count as apart, and push is written only on a hit.
 */
#include "engine/physics/ShapeTest.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kEps = 1e-6f;

bool sphereSphere(const WorldShape& a, const WorldShape& b, glm::vec3* push) {
    glm::vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    float dist2 = glm::dot(d, d);
    if (dist2 >= r * r) return false;
    if (push) {
        float dist = std::sqrt(dist2);
        // Coincident centres give no direction, and dividing by that distance would give NaN, so
        // up is used.
        glm::vec3 n = dist > kEps ? d / dist : glm::vec3(0, 1, 0);
        *push = n * (r - dist);
    }
    return true;
}

// push moves the sphere out of the box.
bool sphereBox(const WorldShape& s, const WorldShape& box, glm::vec3* push) {
    // The axes are orthonormal, so the transpose undoes the box's rotation and the rest works on
    // an axis-aligned box.
    glm::vec3 local = glm::transpose(box.axes) * (s.center - box.center);
    glm::vec3 clamped = glm::clamp(local, -box.half, box.half);
    glm::vec3 d = local - clamped;
    float dist2 = glm::dot(d, d);
    if (dist2 >= s.radius * s.radius) return false;
    if (!push) return true;
    float dist = std::sqrt(dist2);
    if (dist > kEps) {
        *push = box.axes * (d / dist) * (s.radius - dist);
        return true;
    }
    // Centre inside the box: leave through the nearest face.
    int best = 0;
    float bestDepth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        // Distance that brings the whole sphere out on this axis. With half (1, 2, 1), local (0.5,
        // 0, 0) and radius 0.25 the depths are 0.75, 2.25 and 1.25, so it leaves by 0.75 along +x.
        float depth = box.half[i] - std::fabs(local[i]) + s.radius;
        if (depth < bestDepth) bestDepth = depth, best = i;
    }
    glm::vec3 n(0);
    n[best] = local[best] >= 0 ? 1.0f : -1.0f;
    *push = box.axes * n * bestDepth;
    return true;
}

// Separating axes of two oriented boxes; push moves a out of b.
bool boxBox(const WorldShape& a, const WorldShape& b, glm::vec3* push) {
    glm::vec3 t = b.center - a.center;
    float best = INFINITY;
    glm::vec3 bestAxis(0, 1, 0);
    auto test = [&](glm::vec3 axis) {
        float len = glm::length(axis);
        if (len < 1e-5f) return true;  // parallel edges give no axis
        axis /= len;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += std::fabs(glm::dot(a.axes[i], axis)) * a.half[i];
            rb += std::fabs(glm::dot(b.axes[i], axis)) * b.half[i];
        }
        float dist = glm::dot(t, axis);
        // Unit boxes 0.8 apart along x give 0.5 + 0.5 - 0.8 = 0.2. One axis without overlap proves
        // the boxes apart.
        float overlap = ra + rb - std::fabs(dist);
        if (overlap <= 0) return false;
        if (overlap < best) {
            best = overlap;
            // A positive dist means b lies ahead along the axis, so a has to go backwards.
            bestAxis = dist > 0 ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i]) || !test(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]))) return false;
    if (push) *push = bestAxis * best;
    return true;
}

bool test(const WorldShape& a, const WorldShape& b, glm::vec3* push) {
    if (a.sphere && b.sphere) return sphereSphere(a, b, push);
    if (a.sphere) return sphereBox(a, b, push);
    if (b.sphere) {
        if (!sphereBox(b, a, push)) return false;
        // The arguments were swapped, so push moved b; negated, it moves a.
        if (push) *push = -*push;
        return true;
    }
    return boxBox(a, b, push);
}
}  // namespace

void WorldShape::bounds(glm::vec3& lo, glm::vec3& hi) const {
    glm::vec3 ext;
    if (sphere) {
        ext = glm::vec3(radius);
    } else {
        for (int j = 0; j < 3; ++j)
            ext[j] = std::fabs(axes[0][j]) * half[0] + std::fabs(axes[1][j]) * half[1] +
                     std::fabs(axes[2][j]) * half[2];
    }
    lo = center - ext;
    hi = center + ext;
}

bool ShapeTest::overlap(const WorldShape& a, const WorldShape& b) { return test(a, b, nullptr); }

bool ShapeTest::penetration(const WorldShape& a, const WorldShape& b, glm::vec3& push) {
    return test(a, b, &push);
}

}  // namespace engine
