#pragma once
// Calls its callback with the other collider when a trigger contact begins and on every frame it stays.
#include <functional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

class PhysicsTrigger : public engine::Component {
  public:
    using Callback = std::function<void(engine::Collider&)>;
    void setTriggerCallback(Callback enter) { triggerCallback = std::move(enter); }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void fixedUpdate() override;

    Callback triggerCallback;

  private:
    std::vector<engine::WeakRef<engine::Collider>> staying_;
};
