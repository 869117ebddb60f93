#pragma once
// The hero every mode runs with, as the run kit reads it by name: its camera, the ridden sword, the
// model, shadow and followers, its life (dead, bEnd, bFlying), coins, the door debounce, the walls'
// side lock and stop count, and the camera's height over it. Coins and power go out with the mode's
// event; the camera follows the hero's height. Each mode's hero derives from it.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "modes/shared/RunGun.h"

namespace engine {
class Camera;
}

class RunHero : public RunGun {
  public:
    engine::WeakRef<engine::Camera> mainCamera;
    engine::WeakRef<engine::SceneObject> customShadowObject;
    engine::WeakRef<engine::SceneObject> feijian;
    engine::WeakRef<engine::SceneObject> roleObject;
    std::vector<engine::WeakRef<engine::SceneObject>> followPerfabList;
    bool dead = false;
    bool bEnd = false;
    bool bFlying = false;
    int numCoin = 0;
    float lastTriggerDoorTime = 0;
    float triggerDoorInterval = 0.5f;
    bool bFixMoveXDir = false;
    int fixMoveXDirFlag = 0;
    float fixMoveCenterW = 0;
    int countFixMoveXDir = 0;
    int countForwardMoveState = 0;
    float cameraWithPlayerOffsetPosY = 0;

  protected:
    // numCoin grows by num; unless the hero flies, event goes out with the coins (GamePlayerAddCoinData).
    void addCoinSending(const char* event, int num, const glm::vec3& hitPos);
    // Unless the hero flies, bulletPower grows by num and event goes out with it (GamePlayerAddPowerData).
    void addPowerSending(const char* event, int num, const glm::vec3& hitPos);
    // The camera object's local height moves toward the hero's plus the offset by the frame's share of
    // the way, or at once with snap.
    void followCameraHeight(const engine::SceneObject* hero, engine::SceneObject* cam,
                            bool snap = false) const;
};
