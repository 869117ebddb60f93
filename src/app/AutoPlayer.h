#pragma once
// A scripted player: waits for screens, taps their buttons, starts normal stages, challenge runs, arena
// runs or bonus entries and plays them, for a number of runs in a row. Prints one line per finished run
// ("autoplay: run K <mode> stage S won|lost coins C frames F") and a summary per mode, then asks the
// game to quit. A stage the game refuses ends the mode with "autoplay: <mode> refused: <why>"; the
// road then goes back to the main menu ("autoplay: back at the main menu") and on, or quits. A road plays
// several modes in one process, back to the main menu between two.
#include <string>
#include <vector>

class AutoPlayer {
  public:
    // Win plays to win; Lose plays like Win until the run has coins, then runs into what kills.
    enum class Style { Win, Lose };
    // What it plays: the normal stages, the challenge run, the arena, the daily challenge's bonus
    // stages, or all of them in that order.
    enum class Mode { Normal, Challenge, Arena, Bonus, All };
    struct Leg {
        Mode mode = Mode::Normal;
        int runs = 1;
    };
    // Starts playing from the next frame on; stops the game after `runs` finished runs (All: `runs`
    // per mode, or allModes' counts when runs < 1). With a bonus stage (1 or 2) it plays that stage,
    // entered through the lobby with the debug menu's event pair, run after run.
    static void start(int runs, Style style = Style::Win, Mode mode = Mode::Normal, int bonusStage = 0);
    // The legs one after another in one process; the game quits after the last.
    static void startRoad(const std::vector<Leg>& legs, Style style = Style::Win, int bonusStage = 0);
    // `--mode all`: three normal stages, two challenge stages, an arena run and three bonus entries,
    // or `runs` of each.
    static std::vector<Leg> allModes(int runs = 0);
    // "normal", "challenge", "arena", "bonus" or "all"; false for another word.
    static bool parseMode(const std::string& word, Mode& out);
    static const char* modeName(Mode mode);
    static bool finished();
    static int wins();
    static int runsDone();
};
