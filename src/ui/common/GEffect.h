#pragma once
// A particle effect for the UI: a holder scene object, the loaded effect under it, play for a while.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

class GEffect : public std::enable_shared_from_this<GEffect> {
  public:
    using OnLoad = std::function<void(GEffect&)>;
    // The holder, then the load; a pending load keeps the effect alive.
    static std::shared_ptr<GEffect> create(const std::string& url, OnLoad onLoad);
    explicit GEffect(const std::string& url);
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
