#pragma once
// Boxes that carry damage for what they touch (skill nodes, weapon boxes, the revive area); the target
// decides what a box does to it. PropHurtBox adds the node kind and the hit schedule of its kinds.
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Object;
class SceneObject;
}  // namespace engine

class HurtBox : public engine::Component {
  public:
    void setHurtNum(int h) { hurtNum_ = h; }
    int getHurtNum() const { return hurtNum_; }

  private:
    int hurtNum_ = 0;
};

class PropHurtBox : public HurtBox {
  public:
    int propId = 0;

    // Deals hurt to a target by node kind: 1 and 2 at once; 3 after 0.2 s of tween time; 4 in five hits
    // of hurt / 5 (nearest, halves to even), the first after a random 0..0.3 s, then 0.2 s apart, and
    // after the fifth `node` (when given) is hidden and destroyed. Delayed hits die with `target`.
    // False for the kinds that deal nothing here.
    static bool dealByKind(int kind, int hurt, const engine::Object* target, std::function<void(int)> hit,
                           engine::SceneObject* node = nullptr);
    // One of the five hits of a kind-4 node.
    static int splitHit(int hurt);
};
