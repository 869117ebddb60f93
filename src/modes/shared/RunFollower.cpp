/*
 * Places followers beside a hero and, while the run moves, lets each try to shoot before its local
 * z returns to 0.
 */
#include "modes/shared/RunFollower.h"

#include "modes/shared/RunState.h"
#include "modes/shared/RunUtil.h"

// Slots 0, 1, 2, 3 give -0.5, 0.5, -1, 1.5.
float RunFollower::slotX(int k) {
    if (k == 0) return -0.5f;
    return (k % 2 == 1) ? 0.5f * k : -0.5f * k;
}

bool RunFollower::canRuning() const { return runState().canMove() && !dead && !bEnd && !heroStopped(); }

void RunFollower::update() {
    if (!canRuning()) return;
    tryShoot();
    RunUtil::snapLocalZ(object());
}
