/*
 * Moves the object at constant speed with two tween sequences: one brings it from its starting x
 * to kMaxX, and its closing callback starts the endless crossing. With bOpenMove off nothing
 * moves.
 */
#include "modes/normal/GamePropHorizontalMove.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"

void GamePropHorizontalMove::start() {
    if (!bOpenMove) return;
    engine::SceneObject* obj = object();
    glm::vec3 p = obj->localPosition();
    p.x = std::clamp(p.x, kMinX, kMaxX);
    obj->setLocalPosition(p);
    // 2.56 units at 1.5 per second take about 1.71 seconds.
    float dur1 = (kMaxX - kMinX) / kSpeed;
    auto leg = [obj](float x, float seconds) {
        auto t = engine::SceneTweens::localMoveX(obj, x, seconds);
        t->setEase(engine::Ease::Linear);
        return t;
    };
    auto first = engine::Tweens::sequence();
    first->setTarget(obj);
    // Both branches must end at kMaxX, where the loop begins. From x 0 the short leg takes 1.28 /
    // 1.5, about 0.85 seconds.
    if (bBeginLeft) {
        first->append(leg(kMaxX, std::fabs(p.x - kMaxX) / kSpeed));
    } else {
        first->append(leg(kMinX, std::fabs(p.x - kMinX) / kSpeed));
        first->append(leg(kMaxX, dur1));
    }
    engine::WeakRef<GamePropHorizontalMove> self(this);
    first->appendCallback([self, leg, dur1, obj]() {
        GamePropHorizontalMove* m = self.get();
        if (!m) return;
        auto loop = engine::Tweens::sequence();
        loop->append(leg(kMinX, dur1));
        loop->append(leg(kMaxX, dur1));
        loop->setLoops(-1);
        loop->setTarget(obj);
        m->seq1_ = loop;
    });
    seq_ = first;
}

void GamePropHorizontalMove::onDestroy() {
    if (seq_) seq_->kill(false);
    // Set only once the first sequence has finished.
    if (seq1_) seq1_->kill(false);
}
