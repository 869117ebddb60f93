#pragma once
// What the challenge family hands the layers below it at start-up: its widgets' creators and its
// main-menu entry (the menu showing again clears the challenge flags).
void registerChallengeWidgets();
void registerChallengeMode();
