#pragma once
// The one click routine of the game's buttons, plus the default click sound setting.
#include <functional>
#include <string>

#include "engine/ui/Node.h"

class ExportViewTool {
  public:
    static inline std::string default_click_sound = "click";
    static constexpr const char* NO_CLICK_SOUND = "NO_CLICK_SOUND";

    // Adds one click handler: honours the node's clickDeltaTime and clickSound, runs the action and
    // keeps the click from the node's ancestors. Earlier handlers stay.
    static void bindClickFunc(engine::ui::Node* node, std::function<void()> action);

    static void setDefaultClickSound(const std::string& name) { default_click_sound = name; }
    static void playDefaultClickSound() {}
    // Sets a layout property of a node by name (case-insensitive); nothing when it is unknown.
    static void SetPropertyValue(const std::string& name, engine::ui::Node* instance,
                                 const engine::ui::Json& value);
};
