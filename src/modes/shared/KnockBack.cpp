/*
 * Chains a wait, a jump and an end callback. The jump is a separate tween started from inside the
 * sequence, so its 1 s does not lengthen it: atEnd comes 0.8 s after play(), halfway through the
 * jump.
 */
#include "modes/shared/KnockBack.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace KnockBack {

std::shared_ptr<engine::Tween> play(engine::SceneObject* obj, std::function<void()> atEnd) {
    auto seq = engine::Tweens::sequence();
    seq->setTarget(obj);
    seq->appendInterval(0.3f);
    engine::WeakRef<engine::SceneObject> o(obj);
    seq->appendCallback([o]() {
        if (!o) return;
        // Read after the wait, so movement during those 0.3 s counts.
        glm::vec3 from = o->localPosition();
        auto jump = engine::Tweens::jump([o]() { return o ? o->localPosition() : glm::vec3(0); },
                                         from + glm::vec3(0, 0, 3), 0.5f, 3, 1.0f,
                                         [o](const glm::vec3& p) {
                                             if (o) o->setLocalPosition(p);
                                         });
        jump->setTarget(o.get());
    });
    seq->appendInterval(0.5f);
    seq->appendCallback([o, atEnd = std::move(atEnd)]() {
        if (o && atEnd) atEnd();
    });
    return seq;
}

}  // namespace KnockBack
