#pragma once
// The pause of a mode's run: its manager's flag and every tween together, each at most once.
// Dialogs over a run hold the pause instead: the flag stays set while any of them holds it.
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

// One more holder of the run's pause flag.
inline void hold(bool& flag, int& holders) {
    ++holders;
    flag = true;
}

// A holder lets go; the flag clears with the last one (or at once when nobody held it).
inline void release(bool& flag, int& holders) {
    if (holders > 0) --holders;
    if (holders == 0) flag = false;
}

// The run moves, whoever held its pause.
inline void clear(bool& flag, int& holders) {
    holders = 0;
    flag = false;
}

}  // namespace RunPause
