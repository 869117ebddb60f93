/*
 * Ties a node's touch events to a short scale tween, with bTouchBegin pairing each press with one
 * release.
 */
#include "ui/base/ScaleButton.h"

#include <glm/vec2.hpp>

#include "engine/tween/Tweens.h"
#include "engine/ui/Event.h"

ScaleButton* ScaleButton::setGuiNode(engine::ui::Node* node) {
    if (!node || _guiNode) return this;
    _guiNode.reset(node);
    // Needs a wrapper already owned by a shared_ptr; otherwise shared_from_this throws.
    auto self = shared_from_this();
    node->onTouchBegin().add([self](engine::ui::Event&) { self->onTouchBegin(); });
    node->onTouchEnd().add([self](engine::ui::Event&) { self->onTouchEnd(); });
    node->onRollOut().add([self](engine::ui::Event&) { self->onTouchEnd(); });
    return this;
}

void ScaleButton::onTouchBegin() {
    bTouchBegin = true;
    if (bTween && _guiNode) scaleTo(1.1f, false);
}

void ScaleButton::onTouchEnd() {
    // Roll-out and touch end both arrive here, so the second one of a press is ignored.
    if (!bTouchBegin) return;
    bTouchBegin = false;
    if (bTween && _guiNode) scaleTo(1.0f, true);
}

void ScaleButton::scaleTo(float s, bool backOut) {
    // Drops the tween still running under this key, so press and release do not fight over the
    // scale.
    engine::Tweens::kill(this);
    engine::WeakRef<engine::ui::Node> ref = _guiNode;
    auto t = engine::Tweens::to<glm::vec2>(
        [ref] { return ref ? glm::vec2(ref->scaleX(), ref->scaleY()) : glm::vec2(1); },
        [ref](const glm::vec2& v) {
            if (ref) ref->setScale(v.x, v.y);
        },
        glm::vec2(s), 0.05f);
    t->setTargetKey(this);
    if (backOut) t->setEase(engine::Ease::OutBack);
}
