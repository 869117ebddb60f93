#pragma once
// What the challenge family hands the layers below it at start-up: its widgets' creators and its
// main-menu entries, the challenge lobby and the arena through it (the menu showing again clears
// the challenge flags).
void registerChallengeWidgets();
void registerChallengeMode();
// A bonus stage ends through the challenge result screens in their bonus form.
void registerBonusResultScreens();
// Opens the challenge lobby (arena: straight into the arena).
void openChallengeMain(bool arena);
