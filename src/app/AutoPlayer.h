#pragma once
// A scripted player: waits for screens, taps their buttons, starts normal stages or challenge runs and
// plays them, for a number of runs in a row. Prints one line per finished run and a summary, then asks the game to quit.
#include <string>

class AutoPlayer {
  public:
    // Win plays to win; Lose plays like Win until the run has coins, then runs into what kills.
    enum class Style { Win, Lose };
    // The mode the menu's button starts: the normal stages or the challenge run.
    enum class Mode { Normal, Challenge };
    // Starts playing from the next frame on; stops the game after `runs` finished runs.
    static void start(int runs, Style style = Style::Win, Mode mode = Mode::Normal);
    // "normal" or "challenge"; false for another word.
    static bool parseMode(const std::string& word, Mode& out);
    static bool finished();
    static int wins();
    static int runsDone();
};
