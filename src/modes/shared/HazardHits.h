#pragma once
// Bullet handling shared by the hazards: the bullet ends, with a hit sound at most every 0.2 s.
#include <string>

namespace engine {
class Collider;
}

class HazardHits {
  public:
    // True when other was a bullet (it has ended); lastTime is the hazard's feedback stamp.
    static bool stopBullet(engine::Collider& other, float& lastTime);
    static std::string layerOf(engine::Collider& other);
};
