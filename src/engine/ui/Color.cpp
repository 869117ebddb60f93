/*
 * Converts colours between float channels and hex text, two digits per channel.
 */
#include "engine/ui/Color.h"

#include <cstdio>

namespace engine::ui {

std::optional<Color> Color::parse(std::string_view t) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return std::nullopt;
    // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" gives 255, 128, 0, 255.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        unsigned byte = 0;
        for (size_t k = 1; k <= 2; ++k) {
            char c = t[i + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return std::nullopt;
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[i / 2] = byte;
    }
    return Color{v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
}

std::string Color::hex() const {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, written 80. Alpha is written even when
    // opaque, so the text has eight digits.
    auto b8 = [](float f) { return static_cast<unsigned>(f * 255.f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b8(r), b8(g), b8(b), b8(a));
    return buf;
}

}  // namespace engine::ui
