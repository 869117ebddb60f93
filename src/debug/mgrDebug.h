#pragma once
// Reads the keyboard once a frame: Tab+D asks for the debug menu, Tab+E opens the golden-egg dialog,
// and the back key (Escape on the desktop) asks to leave the game.
#include "engine/input/InputEvent.h"
#include "engine/scene/Component.h"

class mgrDebug : public engine::Component {
  public:
    static constexpr engine::Key kComboKey = engine::Key::Tab;
    static constexpr engine::Key kMenuKey = engine::keyForChar('d');
    static constexpr engine::Key kEggKey = engine::keyForChar('e');

    void update() override;
    // The one way every opener opens the debug menu: one menu, brought to the top when open.
    static void openDebugMenu();
};
