#pragma once
// The scripted player of the arena: from the main menu's arena button it takes the start pick, passes
// a way gate, clears or dodges the rows of balls, fights the boss and takes the after-boss pick, for a
// number of runs; it takes weapon kinds it lacks first and steers into weapon carriers; after two bosses
// it stops dodging, so that each run ends. The first revive offer of a run is taken by advertisement
// (the run goes on, dodging again a while), later ones are declined, and the run ends on its lose
// screen. One line per run: "autoplay: run K arena stage S won|lost coins C frames F" and its score,
// best score, bosses beaten, weapon kinds owned at the end, squads granted/gone, game overs and
// revives; then a summary, and the game is asked to quit.
class ArenaAutoPlayer {
  public:
    // How a run is played.
    struct Plan {
        // Bosses beaten before the player stops dodging.
        int bossesToPlay = 2;
        // >= 0: it stops dodging this many frames into the run already.
        long dodgeFrames = -1;
        // Once it stops dodging it runs into a ball; with this set it keeps clear of balls and of the
        // boss's lanes until a boss is close, then steps in front of it.
        bool intoBoss = false;
        // Revive offers taken by advertisement each run; the next ones are declined.
        int revives = 1;
        // After a revive it dodges this many frames, then stops for good.
        long dodgeAfterRevive = 120;
    };
    static void start(int runs) { start(runs, Plan()); }
    static void start(int runs, const Plan& plan);
    static bool finished();
    static int runsDone();
    // Of the run being played: game overs so far, revives taken, and whether it dodges now.
    static int overs();
    static int revives();
    static bool dodging();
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
