#pragma once
// An RGBA colour (0..1 per channel) with "#RRGGBB" / "#RRGGBBAA" text forms.
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static std::optional<Color> parse(std::string_view text);
    std::string hex() const;
    bool operator==(const Color&) const = default;
};

}  // namespace engine::ui
