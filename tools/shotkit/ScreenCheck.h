#pragma once
// The layout check every screenshot runs: on the settled part of a screen, a visible text whose measured
// size exceeds its box, or a visible node leaving the 576 x 1024 design screen, is a finding. Needs no
// window: the UI tree and the text metrics are enough.
//
// A node counts as moving (and is left alone) while it or an ancestor is tweened, while a component
// above it plays a transition, or when its box changed since the last sample(); so an off-screen node
// that slides in is only judged once it has arrived.
#include <map>
#include <string>
#include <vector>

namespace engine::ui {
class Node;
}

class ScreenCheck {
  public:
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Box&) const = default;
    };
    // Records every visible node's box in design units (call a few frames before check()).
    void sample();
    // The findings on the UI root now, each "<screen>: <node path>: <what, in pixels>".
    std::vector<std::string> check(const std::string& screen);
    // The same for one subtree; without edges only its texts are judged (a widget on its own has no
    // place on the screen: its host places it).
    std::vector<std::string> check(const std::string& screen, const engine::ui::Node& top, bool edges = true);

    // Nodes meant to reach past the screen's edge, by the end of their path, each with its reason.
    struct Bleed {
        const char* path;
        const char* reason;
    };
    static const std::vector<Bleed>& bleeds();

    static constexpr float kWidth = 576, kHeight = 1024;
    // Boxes and texts may overshoot by this much (rounding of measured glyphs).
    static constexpr float kSlack = 1.0f;

  private:
    std::map<const engine::ui::Node*, Box> sampled_;
};
