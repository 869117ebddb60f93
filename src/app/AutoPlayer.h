#pragma once
// A scripted player: waits for screens, taps their buttons, starts normal stages and plays them, for a
// number of runs in a row. Prints one line per finished run and a summary, then asks the game to quit.
#include <string>

class AutoPlayer {
  public:
    // Win plays to win; Lose plays like Win until the run has coins, then runs into what kills.
    enum class Style { Win, Lose };
    // Starts playing from the next frame on; stops the game after `runs` finished runs.
    // mode "arena" plays arena runs (ArenaAutoPlayer) instead of normal stages; with a bonus stage it
    // plays that stage (hosted by BonusStageHost) run after run.
    static void start(int runs, Style style = Style::Win, const std::string& mode = "normal", int bonusStage = 0);
    static bool finished();
    static int wins();
    static int runsDone();
};
