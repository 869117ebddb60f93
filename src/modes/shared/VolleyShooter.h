#pragma once
// Fires one volley: bullets from the pool (or the template), placed in the gun's fan around the
// shooter, flying along their negative forward axis in the carrier's frame. RunGun drives it.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "modes/shared/RunAssets.h"
#include "modes/shared/VolleyPattern.h"

namespace engine {
class SceneObject;
}
class GameBullet;

class VolleyShooter {
  public:
    struct Params {
        engine::SceneObject* shooter = nullptr;  // world position and rotation of the volley
        engine::SceneObject* carrier = nullptr;  // parent of the bullets
        RunAssets::TemplatePtr bulletTemplate;
        int bulletId = 0;
        bool superGun = false;
        int power = 0;
        float range = 0;
        int dandaoIdx = 1;
        VolleyPattern::Fan fan = &VolleyPattern::forCount;
        std::string poolKeyFamily = "Bullet";
        // The sprite's dip starts at max(flight - 0.5, dipFloor) seconds (the arena's starts at 0.5 at
        // the earliest).
        float dipFloor = 0;
        // The bullet ends when its flight does (the squads'), not once its sprite has tilted too.
        bool endAtMoveEnd = false;
        // A table of its own instead of the fan (pop and split shots); used when not empty.
        std::vector<VolleyShot> shots;
        // World spawn point instead of the shooter's position.
        std::optional<glm::vec3> spawn;
        // A fixed world flight direction instead of the shooter's facing, fan yaw and jitter (swords).
        std::optional<glm::vec3> worldDirection;
        // The template of shot i when the pool is empty (one model per sword position); else bulletTemplate.
        std::function<RunAssets::TemplatePtr(int i)> templateAt;
        // Called for each bullet once it is placed, before its flight starts.
        std::function<void(GameBullet& bullet, int i)> onLaunch;
    };
    // Fires bulletNum bullets (at most 12); returns how many were fired.
    static int fire(const Params& p, int bulletNum);
};
