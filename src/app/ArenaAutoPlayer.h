#pragma once
// The scripted player of the arena: from the main menu's arena button it takes the start pick, passes
// a way gate, clears or dodges the rows of balls, fights the boss and takes the after-boss pick, for a
// number of runs; it takes weapon kinds it lacks first and steers into weapon carriers; after two bosses
// it stops dodging, so that each run ends. One line per run: "autoplay: run K arena stage S won|lost
// coins C frames F" and its score, best score, bosses beaten, weapon kinds owned at the end, squads
// granted/gone and game overs; then a summary, and the game is asked to quit.
class ArenaAutoPlayer {
  public:
    static void start(int runs);
    static bool finished();
    static int runsDone();
    // The lane x the player steers to, from each lane's balls: {x, hp, seconds until it reaches the
    // hero} (seconds < 0: passed). A lane is deadly when its balls' hit points outrun the damage
    // per second dps before they arrive; the best lane is safe, rich in balls it can clear, and near.
    struct Ball {
        float x = 0;
        int hp = 0;
        float seconds = 0;
        bool carrier = false;  // a weapon carrier, or a ball with a weapon kind the hero lacks
    };
    static float chooseLane(const Ball* balls, int count, float heroX, float dps);
};
