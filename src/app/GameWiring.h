#pragma once
// Connects the game's parts that do not know each other: template classes for the registry and the
// run objects' feedback to the sound and alert services. Called once before the game starts (and by
// tests that boot the game).
class GameWiring {
  public:
    static void connect();
};
