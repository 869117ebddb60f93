/*
 * Splits bracket markup into styled segments and hands the same text without its tags to the
 * layout in Text. One left-to-right pass keeps a stack of colours, a stack of sizes and a bold
 * depth, so nested tags restore the outer style when they close.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine::ui {

// The segments have to be replaced before the base call, because Text::setText lays out at once
// and reads them through displayText() and plainText().
void RichText::setText(std::string t) {
    segments_ = parse(t);
    Text::setText(std::move(t));
}

std::string RichText::plainText() const {
    std::string out;
    for (auto& s : segments_) out += s.text;
    return out;
}

std::vector<RichText::Segment> RichText::parse(std::string_view m) {
    std::vector<Segment> out;
    std::vector<std::optional<Color>> colors{std::nullopt};
    std::vector<int> sizes{0};
    int bold = 0;
    Segment cur;
    // Ends the current run in the style it began with, then loads the style now in force. Tags
    // therefore flush before changing a stack and again afterwards: "a[b]c" gives a plain "a" and
    // a bold "c".
    auto flush = [&] {
        if (!cur.text.empty()) out.push_back(cur);
        cur.text.clear();
        cur.color = colors.back();
        cur.bold = bold > 0;
        cur.size = sizes.back();
    };
    flush();
    for (size_t i = 0; i < m.size();) {
        if (m[i] == '[') {
            size_t close = m.find(']', i);
            if (close != std::string_view::npos) {
                std::string_view tag = m.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.starts_with("color=")) {
                    auto c = Color::parse(tag.substr(6));
                    flush();
                    // An unreadable colour repeats the current one, so its closing tag still has
                    // its own entry to pop.
                    colors.push_back(c ? c : colors.back());
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    if (bold > 0) --bold;
                } else if (tag.starts_with("size=")) {
                    int v = 0;
                    auto s = tag.substr(5);
                    std::from_chars(s.data(), s.data() + s.size(), v);
                    flush();
                    sizes.push_back(v);
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag == "br") {
                    cur.text += '\n';
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    flush();
                    continue;
                }
            }
        }
        // Unknown tags and a '[' without a closing bracket end up here and stay as literal text.
        cur.text += m[i++];
    }
    flush();
    return out;
}

}  // namespace engine::ui
