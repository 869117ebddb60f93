#pragma once
// The scene side of a bonus stage's host (stages 1 and 2): the stage's template from its row (the old
// one destroyed at once), the bonus bullet pools 0..99 emptied, the row's variant asset warmed, its
// sky, the 0.05 s visibility sweep of the range, rate and level gates and the pillars (shown within 20
// of the hero), and bStart 1.5 s after the template stands. The lobby's enterEaterEggStage calls
// enter(); until the lobby lands, the app's stand-in host does.
#include <functional>

namespace engine {
class SceneObject;
}
class GamePlayerChallengeEasterEgg;

class BonusStageScene {
  public:
    static constexpr float kStartDelay = 1.5f;

    // Loads bonus stage id; cb(true) once the template stands, cb(false) when the row or its template
    // is missing. False at once for an id without a row.
    static bool enter(int stageId, std::function<void(bool)> cb = {});
    // The template in place and its hero (null when none).
    static engine::SceneObject* stage();
    static GamePlayerChallengeEasterEgg* hero();
    // Destroys the template and stops the sweep and the start timer.
    static void leave();
    // One visibility pass (the sweep runs it every 0.05 s).
    static void sweep();
    static void resetForTests();
};
