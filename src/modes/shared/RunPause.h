#pragma once
// The pause of a mode's run: its manager's flag and every tween together, each at most once.
#include "engine/tween/Tweens.h"

namespace RunPause {

inline void pause(bool& flag) {
    if (flag) return;
    flag = true;
    engine::Tweens::pauseAll();
}

inline void resume(bool& flag) {
    if (!flag) return;
    flag = false;
    engine::Tweens::playAll();
}

}  // namespace RunPause
