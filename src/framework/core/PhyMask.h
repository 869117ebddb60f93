#pragma once
// Collision masks of the engine layers "Ground", "Body", "Foot" and "UI".
#include "engine/scene/Layers.h"

struct PhyMask {
    static unsigned Ground() { return engine::Layers::mask("Ground"); }
    static unsigned Body() { return engine::Layers::mask("Body"); }
    static unsigned Foot() { return engine::Layers::mask("Foot"); }
    static unsigned UI() { return engine::Layers::mask("UI"); }
};
