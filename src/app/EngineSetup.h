#pragma once
// Starts the engine's modules for a run of the game: frame hooks, folders, audio and screen size.
#include <string>

#include "app/AppOptions.h"
#include "app/Window.h"

class EngineSetup {
  public:
    // Hooks the scene, input, UI and tweens into the frame and applies the folders of the options.
    static void start(const AppOptions& options, bool withAudioDevice);
    // The screen (window drawable or the headless design size) for the UI root and the cameras.
    static void setScreenSize(int width, int height);
    // Feeds one window event to the engine's input queue.
    static void feed(const WindowEvent& e);
};
