/*
 * Keeps a text field's lines and measured size in step with its content and style. Setters that
 * affect measurement run relayout(), which wraps the text, measures it and, depending on the
 * auto-size mode, resizes the node; colour and alignment leave the layout alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/TextMeasure.h"

namespace engine::ui {

// During construction the virtual call in relayout() reaches Text's own displayText(), not an
// override in a derived class.
Text::Text(NodeKind kind) : Node(kind) { relayout(); }

void Text::setText(std::string t) {
    text_ = std::move(t);
    relayout();
}
void Text::setFontSize(int s) {
    fontSize_ = std::max(1, s);
    relayout();
}
void Text::setBold(bool b) {
    bold_ = b;
    relayout();
}
void Text::setAutoSize(TextAutoSize a) {
    autoSize_ = a;
    relayout();
}
void Text::setSingleLine(bool v) {
    singleLine_ = v;
    relayout();
}

void Text::onSizeChanged() {
    // Ignores size changes that relayout() makes itself, which would otherwise start it again
    // without end.
    if (!inRelayout_) relayout();
}

// Width limits the lines only in the Height and None modes; Both and Shrink break at newlines
// alone. Wrapping yields at least one line, so empty text is still one line high.
void Text::relayout() {
    std::string shown = displayText();
    bool wraps = !singleLine_ && (autoSize_ == TextAutoSize::Height || autoSize_ == TextAutoSize::None);
    // Newlines become spaces so that wrap() returns a single line.
    if (singleLine_) std::replace(shown.begin(), shown.end(), '\n', ' ');
    lines_ = TextMeasure::wrap(shown, fontSize_, bold_, wraps ? width() : 0);
    float lh = TextMeasure::lineHeight(fontSize_);
    textWidth_ = 0;
    for (auto& l : lines_) textWidth_ = std::max(textWidth_, TextMeasure::measure(l, fontSize_, bold_).x);
    textHeight_ = lh * static_cast<float>(lines_.size());
    inRelayout_ = true;
    if (autoSize_ == TextAutoSize::Both)
        setSize(textWidth_, textHeight_);
    else if (autoSize_ == TextAutoSize::Height)
        setSize(width(), textHeight_);
    inRelayout_ = false;
}

float Text::drawScale() const {
    if (autoSize_ != TextAutoSize::Shrink || textWidth_ <= 0 || textHeight_ <= 0) return 1;
    // Text measured at 200 x 30 in a 100 x 30 box is drawn at 0.5; the 1 in the list keeps small
    // text from growing.
    return std::min({1.f, width() / textWidth_, height() / textHeight_});
}

bool Text::setProperty(std::string_view key, const Json& v) {
    if (key == "text") {
        // Values other than strings and null are shown as their JSON text, so the number 5 reads
        // "5".
        setText(v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump());
    } else if (key == "fontSize") {
        setFontSize(v.is_number() ? v.get<int>() : 24);
    } else if (key == "color") {
        if (v.is_string()) color_ = Color::parse(v.get<std::string>()).value_or(color_);
    } else if (key == "bold") {
        setBold(v.is_boolean() && v.get<bool>());
    } else if (key == "align") {
        std::string a = v.is_string() ? v.get<std::string>() : "";
        align_ = a == "center" ? TextAlign::Center : a == "right" ? TextAlign::Right : TextAlign::Left;
    } else if (key == "valign") {
        std::string a = v.is_string() ? v.get<std::string>() : "";
        valign_ = a == "middle" ? TextVAlign::Middle : a == "bottom" ? TextVAlign::Bottom : TextVAlign::Top;
    } else if (key == "autoSize") {
        std::string a = v.is_string() ? v.get<std::string>() : "";
        setAutoSize(a == "none"     ? TextAutoSize::None
                    : a == "height" ? TextAutoSize::Height
                    : a == "shrink" ? TextAutoSize::Shrink
                                    : TextAutoSize::Both);
    } else if (key == "singleLine") {
        setSingleLine(v.is_boolean() && v.get<bool>());
    } else if (key == "font") {
        font_ = v.is_string() ? v.get<std::string>() : "";
    } else if (key == "stroke") {
        stroke_ = v.is_number() ? v.get<float>() : 0;
    } else if (key == "strokeColor") {
        if (v.is_string()) strokeColor_ = Color::parse(v.get<std::string>()).value_or(strokeColor_);
    } else {
        return Node::setProperty(key, v);
    }
    return true;
}

Json Text::getProperty(std::string_view key) const {
    if (key == "text") return text_;
    if (key == "fontSize") return fontSize_;
    if (key == "color") return color_.hex();
    if (key == "bold") return bold_;
    return Node::getProperty(key);
}

}  // namespace engine::ui
