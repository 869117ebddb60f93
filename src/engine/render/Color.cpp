/*
 * Turns a hex colour text into four floats. RGB lands in the first three slots, and alpha keeps
 * its preset 1 when the text has only six digits. Empty or malformed text gives nullopt.
 */
#include "engine/render/Color.h"

namespace engine {

std::optional<glm::vec4> Color::parse(std::string_view t) {
    if (!t.empty() && t[0] == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < t.size() / 2; ++i) {
        int hi = hex(t[2 * i]), lo = hex(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#FF8000" gives 255, 128 and 0, so about (1, 0.502, 0, 1).
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(v[0], v[1], v[2], v[3]);
}

}  // namespace engine
