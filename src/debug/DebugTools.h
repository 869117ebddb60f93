#pragma once
// What the debug tools hand the layers below at start-up: the creators of their widgets.
void registerDebugWidgets();
