#pragma once
// The stand-in host of the bonus stages until the challenge lobby hosts them (`game --bonus-stage N`):
// when the main menu shows it counts the entry, closes the menu, runs BonusStageScene, shows the power
// counter fed by the hero's power event and sends "MSG_EASTER_EGG_GAME_START"; at the stage's game
// over it clears the run's state (clearAttrValue), removes the stage and opens the menu again.
class BonusStageHost {
  public:
    // Plays stage id the next time the main menu shows.
    static void start(int stageId);
    // Plays it once more when the menu is back (the scripted player's next run).
    static void again();
    static bool running();
    static int stageId();
    static void reset();
};
