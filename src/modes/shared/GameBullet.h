#pragma once
// The pooled bullet of a run, fired by a gun (hero or follower) and moved by its flight sequence;
// obstacles end it early through doColliderObstacle. It goes back to the pool of its key family.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

class GameBullet : public engine::Component {
  public:
    float speed = 20;
    int power = 0;
    float range = 0;
    engine::WeakRef<engine::SceneObject> bulletSpr;
    int bulletId = 0;
    std::shared_ptr<engine::Tween> seqRef;
    bool bSuper = false;
    int bulletDandaoIdx = 1;
    std::string poolKeyFamily = "Bullet";

    void start() override { reset(); }
    void reset();
    // Back to its pool: hidden, detached, flight stopped. Does nothing for a bullet already pooled.
    virtual void doDead();
    void doColliderObstacle() { doDead(); }
    // Ends the bullet on a target it hurts; returns the power it hit with.
    int hitObstacle() {
        int hit = power;
        doColliderObstacle();
        return hit;
    }
    // Walls stop every bullet but those that fly through them.
    virtual bool passesWalls() const { return false; }
    void refreshDandao() {}
    void playDeadParticle() {}

    std::string poolKey() const;
    // "Bullet3", "BulletSuper3": family, "Super" for the super gun's, bullet id.
    static std::string poolKey(bool super, int bulletId);
    static std::string poolKey(const std::string& family, bool super, int bulletId);
};
