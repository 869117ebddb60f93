#include "engine/scene/Euler.h"

#include <cmath>

namespace engine {

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Values that round to 360 read as 0.
    if (a >= 359.9999f) a = 0;
    return a;
}
}  // namespace

glm::quat Euler::toQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Euler::fromQuat(const glm::quat& qIn) {
    // M = Ry * Rx * Rz; m[c][r] is column c, row r.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {wrap360(deg.x), wrap360(deg.y), wrap360(deg.z)};
}

}  // namespace engine
