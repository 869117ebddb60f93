#pragma once
// A particle effect for the UI: a holder scene object, the loaded effect under it, play for a while.
#include <functional>
#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

class GEffect {
  public:
    using OnLoad = std::function<void(GEffect&)>;
    GEffect(const std::string& url, OnLoad onLoad);
    ~GEffect();

    void load(const std::string& url, OnLoad onLoad);
    void play(float time);
    void stop();
    void setOrderInLayer(int value);
    void dispose();

    engine::WeakRef<engine::SceneObject> holder;
    bool isDisposed = false;
    std::vector<engine::WeakRef<engine::ParticleSystem>> ps;
    bool loaded = false;
};
