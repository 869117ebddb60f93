#pragma once
// A text field: UTF-8 text with size, colour, alignment and bold, measured with the UI font.
#include <string>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Node.h"

namespace engine::ui {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
// Both: the size follows the text; Height: the width is fixed and the text wraps; None: fixed
// size, wrapped; Shrink: fixed size, the text scales down to fit.
enum class TextAutoSize { None, Both, Height, Shrink };

class Text : public Node {
  public:
    Text() : Text(NodeKind::Text) {}

    const std::string& text() const { return text_; }
    virtual void setText(std::string t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    const Color& color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool bold() const { return bold_; }
    void setBold(bool b);
    TextAlign align() const { return align_; }
    void setAlign(TextAlign a) { align_ = a; }
    TextVAlign verticalAlign() const { return valign_; }
    void setVerticalAlign(TextVAlign a) { valign_ = a; }
    TextAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextAutoSize a);
    bool singleLine() const { return singleLine_; }
    void setSingleLine(bool v);
    const std::string& font() const { return font_; }
    void setFont(std::string f) { font_ = std::move(f); }
    // Optional outline for the renderer (0 = none).
    float strokeSize() const { return stroke_; }
    const Color& strokeColor() const { return strokeColor_; }

    // Measured size of the laid-out text in pixels.
    float textWidth() const { return textWidth_; }
    float textHeight() const { return textHeight_; }
    // The laid-out lines as the renderer draws them.
    const std::vector<std::string>& lines() const { return lines_; }
    // The scale a Shrink text is drawn at (1 otherwise).
    float drawScale() const;

    bool setProperty(std::string_view key, const Json& value) override;
    Json getProperty(std::string_view key) const override;

  protected:
    explicit Text(NodeKind kind);
    void onSizeChanged() override;
    // The text as drawn and measured (rich text strips its tags).
    virtual std::string displayText() const { return text_; }
    void relayout();

  private:
    std::string text_;
    int fontSize_ = 24;
    Color color_{29 / 255.f, 53 / 255.f, 87 / 255.f, 1};
    bool bold_ = false;
    TextAlign align_ = TextAlign::Left;
    TextVAlign valign_ = TextVAlign::Top;
    TextAutoSize autoSize_ = TextAutoSize::Both;
    bool singleLine_ = false;
    std::string font_;
    float stroke_ = 0;
    Color strokeColor_{0, 0, 0, 1};
    float textWidth_ = 0, textHeight_ = 0;
    std::vector<std::string> lines_;
    bool inRelayout_ = false;
};

}  // namespace engine::ui
