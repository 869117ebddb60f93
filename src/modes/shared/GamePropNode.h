#pragma once
// The damage node a skill bubble drops on the road; pillars react to it by its propId.
#include "modes/shared/HurtBox.h"

class GamePropNode : public PropHurtBox {};
