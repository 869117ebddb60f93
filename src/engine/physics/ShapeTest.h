#pragma once
// Exact overlap tests between world-space boxes (oriented) and spheres, with the shortest push-out.
#include <glm/glm.hpp>

namespace engine {

struct WorldShape {
    bool sphere = false;
    glm::vec3 center{0};
    glm::mat3 axes{1};     // box axes as columns
    glm::vec3 half{0.5f};  // box half extents
    float radius = 0;

    // World bounds.
    void bounds(glm::vec3& lo, glm::vec3& hi) const;
};

struct ShapeTest {
    static bool overlap(const WorldShape& a, const WorldShape& b);
    // When a and b overlap, sets push to the shortest move of a that separates them.
    static bool penetration(const WorldShape& a, const WorldShape& b, glm::vec3& push);
};

}  // namespace engine
