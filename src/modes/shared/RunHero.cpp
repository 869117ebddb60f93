/*
 * Keeps a hero's coin and power totals, announces gains through the event dispatcher, and eases
 * the camera's height after the hero.
 */
#include "modes/shared/RunHero.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "framework/core/KVEventDispatcher.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"

void RunHero::addCoinSending(const char* event, int num, const glm::vec3& hitPos) {
    numCoin += num;
    // The coins are already counted: flight only silences the event. In addPowerSending the same
    // check comes first, so there the gain itself is not taken.
    if (bFlying) return;
    GamePlayerAddCoinData data{numCoin, num, hitPos, mainCamera.get()};
    KVEventDispatcher::DispatchEventImm(event, data);
}

void RunHero::addPowerSending(const char* event, int num, const glm::vec3& hitPos) {
    if (bFlying) return;
    bulletPower += num;
    GamePlayerAddPowerData data{bulletPower, num, hitPos, mainCamera.get(), false};
    KVEventDispatcher::DispatchEventImm(event, data);
}

void RunHero::followCameraHeight(const engine::SceneObject* hero, engine::SceneObject* cam, bool snap) const {
    if (!hero || !cam) return;
    glm::vec3 p = cam->localPosition();
    float target = hero->localPosition().y + cameraWithPlayerOffsetPosY;
    if (p.y == target) return;
    if (snap) {
        p.y = target;
    } else {
        float t = static_cast<float>(engine::Engine::instance().clock().deltaTime());
        // At 0.02 s a gap of 5 closes by 0.1. The clamp keeps a frame longer than a second from
        // overshooting.
        p.y += (target - p.y) * std::clamp(t, 0.0f, 1.0f);
    }
    cam->setLocalPosition(p);
}
