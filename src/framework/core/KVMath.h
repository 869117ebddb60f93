#pragma once
// Random forms, an easing curve and 2D segment tests.
#include <glm/glm.hpp>

class KVMath {
  public:
    struct Rect {
        float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };

    static float random();                // 0..1
    static int random(int n);             // 1..n
    static int random(int min, int max);  // both ends included

    static float easeOutLogic(float v);
    static float cross_vec2(const glm::vec2& a, const glm::vec2& b);
    // True when a1-a2 and b1-b2 cross properly (touching and parallel segments do not).
    static bool segment_segment(const glm::vec2& a1, const glm::vec2& a2, const glm::vec2& b1,
                                const glm::vec2& b2, glm::vec2& point);
    // The crossing with the first edge hit, tried left, top, right, bottom.
    static bool segment_rect(const glm::vec2& a1, const glm::vec2& a2, const Rect& rect, glm::vec2& point);
    // Whether two intervals on one axis (ends in any order) share more than a point.
    static bool segment_overlay(float a1, float a2, float b1, float b2);
};
