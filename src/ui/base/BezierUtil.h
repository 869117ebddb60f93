#pragma once
// Quadratic and cubic Bezier points and a sampled quadratic path.
#include <glm/vec3.hpp>
#include <vector>

class BezierUtil {
  public:
    static glm::vec3 Bezier2(glm::vec3 start, glm::vec3 control, glm::vec3 end, float t) {
        float u = 1 - t;
        return u * u * start + 2 * t * u * control + t * t * end;
    }
    static glm::vec3 Bezier3(glm::vec3 start, glm::vec3 c1, glm::vec3 c2, glm::vec3 end, float t) {
        float u = 1 - t;
        return u * u * u * start + 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * end;
    }
    // n points at 1/n, 2/n ... 1 of the curve (the start itself is not in it).
    static std::vector<glm::vec3> GetBezier2Path(glm::vec3 start, glm::vec3 control, glm::vec3 end,
                                                 int pointCount) {
        std::vector<glm::vec3> path;
        for (int i = 1; i <= pointCount; ++i) {
            path.push_back(Bezier2(start, control, end, static_cast<float>(i) / pointCount));
        }
        return path;
    }
};
