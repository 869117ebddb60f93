#pragma once
// RGBA colours in 0..1, parsed from "#RRGGBB" / "#RRGGBBAA" texts.
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    static std::optional<glm::vec4> parse(std::string_view text);
    static constexpr glm::vec4 white() { return {1, 1, 1, 1}; }
};

}  // namespace engine
