#pragma once
// Wires the engine, the SDK and the game together and runs them (window or headless).
#include <memory>
#include <string>

#include "framework/services/KVSDKBridge.h"

struct WindowEvent;

class GameApp {
  public:
    static int run(int argc, char** argv);
    // After EngineSetup::start: the SDK on `backend` (the in-process one when null), the wiring and the
    // game's entry. Frames then run through Engine::step (tests and benchmarks drive them).
    static void startGame(std::unique_ptr<KVSDKBridge> backend);
    // One window event as the host delivers it: quit asks the engine to stop, focus goes to the SDK
    // (its pause and resume), the rest to the engine's input.
    static void forward(const WindowEvent& e);
};
