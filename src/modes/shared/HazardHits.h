#pragma once
// Bullet handling shared by the hazards: the bullet ends, with a hit sound at most every 0.2 s.
#include <string>

namespace engine {
class Collider;
}

class HazardHits {
  public:
    // True when other was a bullet (it has ended); lastTime is the hazard's feedback stamp. A wall lets
    // the bullets that pass walls through, with the same feedback.
    static bool stopBullet(engine::Collider& other, float& lastTime, bool wall = false);
    static std::string layerOf(engine::Collider& other);
};
