#pragma once
// The scripted player's bonus stages: from the main menu to the challenge lobby, its daily challenge
// (the stroke, OK, and the video when no try is left), then the stage the lobby enters: bonus stages 1
// and 2 steered here, 1001 and 1002 played by the challenge player as a hosted run. One line per entry:
// "autoplay: run K bonus stage S won|lost coins C frames F", then a summary.
namespace autoplay {

struct BonusPlayer {
    // `runs` entries; lose runs into what kills. debugStage (1 or 2) enters that stage with the debug
    // menu's event pair instead of the daily challenge.
    static void start(int runs, bool lose, int debugStage = 0);
    static void tick();
    static bool finished();
    static int wins();
    static int runsDone();
};

}  // namespace autoplay
