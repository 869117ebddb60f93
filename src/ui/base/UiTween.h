/*
 * Builds tweens that read and write one property of a UI node through a getter and a setter. Each
 * factory wraps the raw node pointer in a weak reference, captures it in the lambdas and passes
 * the new tween through target(), which ties it to the node. The caller gets the tween back and
 * can still set its easing, put it in a sequence or drop the pointer.
 */
#pragma once
// Tweens of a UI node's alpha, scale, position and rotation; each dies with its node.
#include <glm/vec2.hpp>

#include "engine/tween/Tweens.h"
#include "engine/ui/Node.h"

class UiTween {
  public:
    static engine::TweenPtr alphaTo(engine::ui::Node* n, float to, float duration) {
        // The lambdas hold a weak reference, not n, because they can run after the node is gone;
        // the getter then gives 0 and the setter does nothing.
        engine::WeakRef<engine::ui::Node> r(n);
        return target(engine::Tweens::to<float>([r] { return r ? r->alpha() : 0.0f; },
                                                [r](const float& a) {
                                                    if (r) r->setAlpha(a);
                                                },
                                                to, duration),
                      n);
    }
    static engine::TweenPtr scaleTo(engine::ui::Node* n, glm::vec2 to, float duration) {
        engine::WeakRef<engine::ui::Node> r(n);
        return target(engine::Tweens::to<glm::vec2>(
                          [r] { return r ? glm::vec2(r->scaleX(), r->scaleY()) : glm::vec2(0); },
                          [r](const glm::vec2& s) {
                              if (r) r->setScale(s.x, s.y);
                          },
                          to, duration),
                      n);
    }
    static engine::TweenPtr xyTo(engine::ui::Node* n, glm::vec2 to, float duration) {
        engine::WeakRef<engine::ui::Node> r(n);
        return target(
            engine::Tweens::to<glm::vec2>([r] { return r ? glm::vec2(r->x(), r->y()) : glm::vec2(0); },
                                          [r](const glm::vec2& p) {
                                              if (r) r->setXY(p.x, p.y);
                                          },
                                          to, duration),
            n);
    }
    // Writes y alone, so x stays free for other code during the tween; xyTo writes both on every
    // step.
    static engine::TweenPtr yTo(engine::ui::Node* n, float to, float duration) {
        engine::WeakRef<engine::ui::Node> r(n);
        return target(engine::Tweens::to<float>([r] { return r ? r->y() : 0.0f; },
                                                [r](const float& y) {
                                                    if (r) r->setY(y);
                                                },
                                                to, duration),
                      n);
    }

    // Plain number interpolation, with no shortest way round: from 350 to 10 it turns back through
    // 340 degrees.
    static engine::TweenPtr rotationTo(engine::ui::Node* n, float degrees, float duration) {
        engine::WeakRef<engine::ui::Node> r(n);
        return target(engine::Tweens::to<float>([r] { return r ? r->rotation() : 0.0f; },
                                                [r](const float& a) {
                                                    if (r) r->setRotation(a);
                                                },
                                                degrees, duration),
                      n);
    }
    // From a given start value rather than the current one; apply writes each value to the node.
    static engine::TweenPtr between(engine::ui::Node* n, float from, float to, float duration,
                                    void (*apply)(engine::ui::Node*, float)) {
        // apply is a bare function pointer, so a lambda passed here can't capture anything; all it
        // gets is the node and the value.
        engine::WeakRef<engine::ui::Node> r(n);
        return target(engine::Tweens::value(from, to, duration,
                                            [r, apply](float v) {
                                                if (r) apply(r.get(), v);
                                            }),
                      n);
    }

  private:
    static engine::TweenPtr target(engine::TweenPtr t, engine::ui::Node* n) {
        // A null node leaves the tween without a target; its lambdas then find an empty reference
        // and change nothing.
        if (n) t->setTarget(n);
        return t;
    }
};
