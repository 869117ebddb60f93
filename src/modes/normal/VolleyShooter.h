#pragma once
// Fires one normal-mode volley: bullets from the pool (or the template), placed in the fan of
// VolleyPattern around the shooter, flying along their negative forward axis in the carrier's frame.
// Shared by the hero and its followers.
#include "modes/normal/NormalAssets.h"

namespace engine {
class SceneObject;
}

struct VolleyShot;

class VolleyShooter {
public:
    struct Params {
        engine::SceneObject* shooter = nullptr;  // world position and rotation of the volley
        engine::SceneObject* carrier = nullptr;  // parent of the bullets
        NormalAssets::TemplatePtr bulletTemplate;
        int bulletId = 0;
        bool superGun = false;
        int power = 0;
        float range = 0;
        int dandaoIdx = 1;
    };
    // Fires bulletNum bullets (at most 12); returns how many were fired.
    static int fire(const Params& p, int bulletNum);
};
