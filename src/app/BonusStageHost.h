#pragma once
// `game --bonus-stage N`: plays bonus stage N through the challenge lobby. When the main menu shows it
// opens the lobby, which loads the stage ("MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE") and, once it
// stands, enters it ("MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE"), as the daily challenge and the debug
// menu do; the lobby brings its challenge stage back at the stage's game over.
class BonusStageHost {
  public:
    // Plays stage id once the main menu shows.
    static void start(int stageId);
    // Plays it once more when the lobby is back (the scripted player's next run).
    static void again();
    // From the load to the stage's game over.
    static bool running();
    static int stageId();
    static void reset();
};
