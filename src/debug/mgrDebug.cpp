#include "debug/mgrDebug.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "framework/core/Director.h"
#include "framework/services/mgrSdk.h"
#include "ui/common/PanelEgg.h"

using engine::Input;
using engine::Key;

void mgrDebug::openDebugMenu() { engine::Log::info("mgrDebug: the debug menu is not built"); }

void mgrDebug::update() {
    if (Input::isKeyHeld(kComboKey)) {
        if (Input::wasKeyPressed(kMenuKey)) openDebugMenu();
        if (Input::wasKeyPressed(kEggKey)) Director::openPanel<PanelEgg>();
    }
    if (Input::wasKeyPressed(Key::Back)) mgrSdk::exitGame();
}
