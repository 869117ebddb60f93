#pragma once
// What the normal mode hands the layers below it at start-up: its widgets' creators, its main-menu
// entry and the screens' hooks that read its state (the egg reward, the add-to-desktop flag).
void registerNormalWidgets();
void registerNormalMode();
