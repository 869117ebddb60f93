#pragma once
// Marks the flying sword's collider: obstacles treat its touch as a sword strike.
#include "engine/scene/Component.h"

class GameFeijian : public engine::Component {};
