/*
 * Polls the keyboard in update and turns key presses into panels or an exit request.
 */
#include "debug/mgrDebug.h"

#include "debug/DebugMain.h"
#include "engine/input/Input.h"
#include "framework/core/Director.h"
#include "framework/services/mgrSdk.h"
#include "ui/common/PanelEgg.h"

using engine::Input;
using engine::Key;

void mgrDebug::openDebugMenu() { Director::openPanelWithSingleton<DebugMain>(); }

void mgrDebug::update() {
    // Tab must be held in the frame the letter is pressed; two letters in one frame open both.
    if (Input::isKeyHeld(kComboKey)) {
        if (Input::wasKeyPressed(kMenuKey)) openDebugMenu();
        if (Input::wasKeyPressed(kEggKey)) Director::openPanel<PanelEgg>();
    }
    if (Input::wasKeyPressed(Key::Back)) mgrSdk::exitGame();
}
