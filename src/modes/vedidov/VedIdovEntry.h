#pragma once
// The arena's way in from the main menu until the challenge lobby hosts it: loads and places the
// stage template of "2001" (the per-run reset runs there), starts the run behind the start pick, and
// on the game over posts "52001", toasts the score, drops the template and reopens the main menu.
// It also counts the weapon squad's time down and sends the squad away at its end.
#include <functional>
#include <string>

class VedIdovEntry {
  public:
    // The main menu's arena button.
    static void enter();
    // Loads the stage row's template and places it; cb runs once it stands.
    static void enterVedIdovStage(int stageId, std::function<void()> cb);
    // 0 until the template stands; else starts the run (weapon 1 a silent level, the start pick).
    static int doStartVedIdovGame(bool ignoreCost);
    // The closing of the start pick: the run moves.
    static void startRun();
    static bool running();
    // Drops the template (the lose path and tests).
    static void leave();
    static void reset();
};

void registerVedIdovMode();
