#pragma once
// Holds three particle systems with a count each; it has no behaviour of its own.
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"

class ParticleController : public engine::Component {
  public:
    engine::WeakRef<engine::ParticleSystem> ps1;
    int ps1MaxCount = 0;
    engine::WeakRef<engine::ParticleSystem> ps2;
    int ps2MaxCount = 0;
    engine::WeakRef<engine::ParticleSystem> ps3;
    int ps3MaxCount = 0;
};
