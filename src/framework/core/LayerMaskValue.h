#pragma once
// The number of the engine layer "UI".
#include "engine/scene/Layers.h"

struct LayerMaskValue {
    static int UI() { return engine::Layers::nameToLayer("UI"); }
};
