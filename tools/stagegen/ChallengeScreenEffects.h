#pragma once
// Effects of the challenge mode's meta screens.
#include "Node.h"

namespace stagegen {

// The teleport array of the daily challenge: a glowing ring, an eight-point star and sparks, authored
// at a hundredth of its pixel size (shown at scale 100, about 300 px across).
Node uiHuafuEffect();

}  // namespace stagegen
