#pragma once
// Text with inline markup: [color=#RRGGBB]..[/color], [b]..[/b], [size=N]..[/size], [br].
#include <optional>

#include "engine/ui/Text.h"

namespace engine::ui {

class RichText : public Text {
  public:
    struct Segment {
        std::string text;
        std::optional<Color> color;
        bool bold = false;
        int size = 0;  // 0: the field's size
    };

    RichText() : Text(NodeKind::RichText) {}
    void setText(std::string t) override;
    const std::vector<Segment>& segments() const { return segments_; }
    // The text without markup.
    std::string plainText() const;

    static std::vector<Segment> parse(std::string_view markup);

  protected:
    std::string displayText() const override { return plainText(); }

  private:
    std::vector<Segment> segments_;
};

}  // namespace engine::ui
