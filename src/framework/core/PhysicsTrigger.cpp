/*
 * Runs triggerCallback on entry and again in each fixedUpdate for the colliders held in staying_.
 */
#include "framework/core/PhysicsTrigger.h"

#include <algorithm>

void PhysicsTrigger::onTriggerEnter(engine::Collider& other) {
    staying_.emplace_back(&other);
    if (triggerCallback) triggerCallback(other);
}

void PhysicsTrigger::onTriggerExit(engine::Collider& other) {
    // Also sweeps out references whose collider has died.
    staying_.erase(std::remove_if(staying_.begin(), staying_.end(),
                                  [&](const auto& r) { return !r || r.get() == &other; }),
                   staying_.end());
}

void PhysicsTrigger::fixedUpdate() {
    // Iterates a copy, since a callback may change staying_.
    auto now = staying_;
    for (auto& r : now) {
        if (engine::Collider* c = r.get()) {
            if (triggerCallback) triggerCallback(*c);
        }
    }
}
