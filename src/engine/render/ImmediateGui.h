#pragma once
// The immediate-mode GUI pass: components add a drawing function; once a frame, just before drawing,
// the renderer runs them all, each laying out labels top-down from the screen's top-left corner, and
// draws the frame's labels over everything else. Positions and sizes are screen pixels.
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

struct GuiStyle {
    int fontSize = 14;
    glm::vec4 textColor{1, 1, 1, 1};
};

struct GuiLabel {
    float x = 0, y = 0;
    std::string text;
    GuiStyle style;
};

class ImmediateGui {
  public:
    using Drawer = std::function<void()>;

    // A drawing function run at every pass until removed; returns its id.
    static int addDrawer(Drawer fn);
    static void removeDrawer(int id);

    // Layout calls, valid inside a drawing function: a vertical gap, then a label at the cursor.
    static void space(float pixels);
    static void label(const std::string& text, const GuiStyle& style = {});

    // Clears the labels and runs every drawing function in the order added (the renderer, once a
    // frame; tests call it directly).
    static void runPass();
    static const std::vector<GuiLabel>& labels();
    // The height a label of that font size takes in the layout.
    static float lineHeight(int fontSize);

    // Drops every drawing function and label (tests).
    static void reset();
};

}  // namespace engine
