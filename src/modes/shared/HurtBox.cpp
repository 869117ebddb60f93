/*
 * Spreads the damage of one touch over time by the node's kind. Immediate kinds call the hit
 * function before dealByKind returns. Each delayed hit is a tween sequence of its own that checks
 * the target again before it calls the function.
 */
#include "modes/shared/HurtBox.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

// Each hit is rounded by itself, so five hits need not add up to hurt: 12 gives 2 each, 10 in all,
// and 13 gives 3 each, 15 in all.
int PropHurtBox::splitHit(int hurt) { return static_cast<int>(std::nearbyint(hurt / 5.0)); }

bool PropHurtBox::dealByKind(int kind, int hurt, const engine::Object* target, std::function<void(int)> hit,
                             engine::SceneObject* node) {
    engine::WeakRef<const engine::Object> owner(target);
    // Shared because up to five sequences outlive this call and use the same function.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(hit));
    // Tween time: a paused run holds the delayed hits.
    auto later = [owner, shared](float at, int h, std::function<void()> after) {
        auto seq = engine::Tweens::sequence();
        if (owner) seq->setTarget(owner.get());
        seq->appendInterval(at);
        seq->appendCallback([owner, shared, h, after]() {
            if (!owner) return;
            (*shared)(h);
            if (after) after();
        });
    };
    switch (kind) {
        case 1:
        case 2:
            (*shared)(hurt);
            return true;
        case 3:
            later(0.2f, hurt, {});
            return true;
        case 4: {
            int h = splitHit(hurt);
            float delay = static_cast<float>(engine::Engine::instance().random().rangeFloat(0, 0.3));
            engine::WeakRef<engine::SceneObject> n(node);
            for (int i = 0; i < 5; ++i) {
                std::function<void()> after;
                // Only the last hit removes the node, which is held weakly as it may go sooner.
                if (i == 4 && node)
                    after = [n]() {
                        if (engine::SceneObject* o = n.get()) {
                            o->setActive(false);
                            o->destroyImmediate();
                        }
                    };
                later(delay + 0.2f * i, h, after);
            }
            return true;
        }
        default:
            return false;
    }
}
