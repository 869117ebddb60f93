#pragma once
// Wires the engine, the SDK and the game together and runs them (window or headless).
#include <string>

class GameApp {
  public:
    static int run(int argc, char** argv);
};
