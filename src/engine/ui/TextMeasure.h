#pragma once
// Text metrics from the CJK font through SDL_ttf; works without a window. Falls back to an estimate
// when the font cannot be opened.
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class TextMeasure {
  public:
    // Width and height in pixels of one line of UTF-8 text.
    static glm::vec2 measure(std::string_view text, int fontSize, bool bold = false);
    static float lineHeight(int fontSize);
    // Splits at '\n', then wraps each line so it fits maxWidth (no wrapping when maxWidth <= 0).
    static std::vector<std::string> wrap(std::string_view text, int fontSize, bool bold, float maxWidth);
    // The font file used for every face (the default font); empty restores the built-in path.
    static void setFontFile(std::string path);
    static const std::string& fontFile();
    // Named fonts: "simhei" stands for the CJK font. Selecting a default font by name switches every
    // face to its file; an unknown name is refused.
    static void registerFont(const std::string& name, const std::string& path);
    static bool setDefaultFont(const std::string& name);
    // True when the real font is in use (not the estimate).
    static bool fontAvailable();
};

}  // namespace engine::ui
