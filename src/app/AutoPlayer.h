#pragma once
// A scripted player: waits for screens, taps their buttons, starts normal stages or challenge runs and
// plays them, for a number of runs in a row. Prints one line per finished run and a summary, then asks the game to quit.
#include <string>

class AutoPlayer {
  public:
    // Win plays to win; Lose plays like Win until the run has coins, then runs into what kills.
    enum class Style { Win, Lose };
    // What it plays: the normal stages, the challenge run or the arena.
    enum class Mode { Normal, Challenge, Arena };
    // Starts playing from the next frame on; stops the game after `runs` finished runs.
    // With a bonus stage it plays that stage (hosted by BonusStageHost) run after run.
    static void start(int runs, Style style = Style::Win, Mode mode = Mode::Normal, int bonusStage = 0);
    // "normal", "challenge" or "arena"; false for another word.
    static bool parseMode(const std::string& word, Mode& out);
    static bool finished();
    static int wins();
    static int runsDone();
};
