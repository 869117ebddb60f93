#pragma once
// The composition root: connects the game's parts that do not know each other. Registers the
// component and widget creators, the modes' main-menu entries and the services' hooks, and fills in
// what the framework's start-up runs (Main's start, the splash scene's managers, consent step and first
// screen, the wait panel). Called once before the game starts (and by tests that boot the game).
class GameWiring {
  public:
    static void connect();
    // Main's start, after the design size and the director: widgets, loader, service hooks, splash.
    static void startGame();
};
