/*
 * Gives thin wrappers over the Tools random forms, an easing curve and 2D segment tests. The
 * segment tests all rest on the sign of cross_vec2.
 */
#include "framework/core/KVMath.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Tools.h"

float KVMath::random() { return Tools::random(); }
int KVMath::random(int n) { return Tools::random(n); }
int KVMath::random(int min, int max) { return Tools::random(min, max); }

float KVMath::easeOutLogic(float v) { return std::sin(v * static_cast<float>(M_PI) / 2.0f); }

float KVMath::cross_vec2(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

bool KVMath::segment_segment(const glm::vec2& a1, const glm::vec2& a2, const glm::vec2& b1,
                             const glm::vec2& b2, glm::vec2& point) {
    glm::vec2 d = a2 - a1;
    glm::vec2 e = b2 - b1;
    // A negative product puts b1 and b2 on opposite sides of a1-a2. Zero means an end on that line
    // or a parallel pair, so the division below never gets a zero divisor.
    if (cross_vec2(d, b1 - a1) * cross_vec2(d, b2 - a1) >= 0) return false;
    if (cross_vec2(e, a1 - b1) * cross_vec2(e, a2 - b1) >= 0) return false;
    // For a = (0,0)-(4,0) and b = (1,-1)-(1,1), t = -2 / -8 = 0.25 and the point is (1,0).
    float t = cross_vec2(a1 - b1, b2 - b1) / cross_vec2(b2 - b1, a2 - a1);
    point = a1 + (a2 - a1) * t;
    return true;
}

// A segment wholly inside the rectangle crosses no edge and gives false, leaving point unwritten.
bool KVMath::segment_rect(const glm::vec2& a1, const glm::vec2& a2, const Rect& r, glm::vec2& point) {
    const glm::vec2 lt(r.xMin, r.yMax), lb(r.xMin, r.yMin), rt(r.xMax, r.yMax), rb(r.xMax, r.yMin);
    return segment_segment(a1, a2, lb, lt, point) || segment_segment(a1, a2, lt, rt, point) ||
           segment_segment(a1, a2, rt, rb, point) || segment_segment(a1, a2, rb, lb, point);
}

bool KVMath::segment_overlay(float a1, float a2, float b1, float b2) {
    return std::min(std::max(a1, a2), std::max(b1, b2)) > std::max(std::min(a1, a2), std::min(b1, b2));
}
