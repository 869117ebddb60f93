/*
 * Turns colour text and rotations into glm values, with angles converted by Euler.
 */
#include "engine/prefab/FieldCodec.h"

#include "engine/render/Color.h"
#include "engine/scene/Euler.h"

namespace engine {

bool detail::readColorText(const std::string& text, glm::vec4& out) {
    auto c = Color::parse(text);
    if (!c) return false;
    out = *c;
    return true;
}

bool FieldCodec<glm::quat>::read(const nlohmann::ordered_json& j, glm::quat& out, const FieldContext* ctx) {
    // Only a "w" key marks a quaternion; {"y": 90} is read as Euler angles (0, 90, 0).
    if (j.is_object() && j.contains("w")) {
        glm::vec4 v(0, 0, 0, 1);
        if (!FieldCodec<glm::vec4>::read(j, v, ctx)) return false;
        glm::quat q(v.w, v.x, v.y, v.z);
        // A quaternion of almost no length cannot be normalised and would give NaN.
        if (glm::length(q) < 1e-6f) return false;
        out = glm::normalize(q);
        return true;
    }
    glm::vec3 e(0);
    if (!FieldCodec<glm::vec3>::read(j, e, ctx)) return false;
    out = Euler::toQuat(e);
    return true;
}

nlohmann::ordered_json FieldCodec<glm::quat>::write(const glm::quat& q) {
    return FieldCodec<glm::vec3>::write(Euler::fromQuat(q));
}

}  // namespace engine
