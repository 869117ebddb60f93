/*
 * Writes a string to a text mesh and plays a one-way rise of the object that carries the script.
 * alertText() can be used once per object, since the tween's end destroys it.
 */
#include "ui/common/CustomAlertTextScript.h"

#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"

void CustomAlertTextScript::setText(const std::string& textStr) {
    if (auto* o = _3dText.get()) {
        if (auto* t = o->getComponent<engine::TextMesh>()) t->text = textStr;
    }
}

void CustomAlertTextScript::alertText(const std::string& textStr) {
    setText(textStr);
    engine::WeakRef<engine::SceneObject> self(object());
    if (!self) return;
    self->setActive(true);
    // The end point is fixed here: from y 2 the object rises to y 5, even if something else moves
    // it meanwhile.
    glm::vec3 end = self->position() + glm::vec3(0, 3, 0);
    auto t = engine::Tweens::to<glm::vec3>([self] { return self ? self->position() : glm::vec3(0); },
                                           [self](const glm::vec3& p) {
                                               if (self) self->setPosition(p);
                                           },
                                           end, 0.5f);
    t->setEase(engine::Ease::Linear).setTarget(self.get());
    t->onComplete([self] {
        if (!self) return;
        self->setActive(false);
        self->setParent(nullptr);
        self->destroy();
    });
}
