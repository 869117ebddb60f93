#include "modes/normal/MoveController.h"

#include <glm/gtx/norm.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"

void MoveController::start() {
    if (auto* bg = controllerBg.get()) {
        bg->setActive(false);
        // The pad rectangle's size as a vector through the pad's node, half its width.
        radius = std::abs(bg->localScale().x * object()->localScale().x) * 0.5f;
    }
    dir = glm::vec3(0);
    bMoveing = false;
}

engine::Camera* MoveController::eventCamera() const {
    if (auto* t = target.get())
        if (auto* hero = t->getComponent<GamePlayer>())
            if (auto* cam = hero->mainCamera.get()) return cam;
    return engine::Camera::main();
}

void MoveController::update() {
    for (const auto& e : engine::Input::frameEvents()) {
        if (!e.isTouch() || e.touchId != 0) continue;
        glm::vec2 p(e.x, e.y);
        switch (e.type) {
            case engine::InputEvent::Type::TouchBegin:
                onPress(p, eventCamera());
                break;
            case engine::InputEvent::Type::TouchMove:
                if (pressed_) onDrag(p, eventCamera());
                break;
            default:
                if (pressed_) onRelease();
                break;
        }
    }
}

glm::vec3 MoveController::padPosition() const {
    auto* bg = controllerBg.get();
    return bg ? bg->position() : object()->position();
}

bool MoveController::worldPoint(glm::vec2 screen, engine::Camera* cam, glm::vec3& out) const {
    if (!cam) return false;
    glm::vec3 pad = padPosition();
    float depth = cam->worldToScreenPoint(pad).z;
    float h = static_cast<float>(engine::Camera::screenSize().y);
    out = cam->screenToWorldPoint(glm::vec3(screen.x, h - screen.y, depth));
    out.z = pad.z;
    return true;
}

void MoveController::onPress(glm::vec2 screen, engine::Camera* cam) {
    pressed_ = true;
    if (auto* t = target.get()) targetBeginX = t->localPosition().x;
    glm::vec3 p;
    if (auto* bg = controllerBg.get(); bg && worldPoint(screen, cam, p)) bg->setPosition(p);
}

void MoveController::onDrag(glm::vec2 screen, engine::Camera* cam) {
    bMoveing = true;
    glm::vec3 p;
    if (!worldPoint(screen, cam, p)) return;
    glm::vec3 pad = padPosition();
    dir = p - pad;
    dir.z = 0;
    if (auto* knob = controllerBtn.get()) {
        float len = glm::length(dir);
        glm::vec3 off = len > 0 ? dir / len * std::min(len, radius) : glm::vec3(0);
        glm::vec3 k = pad + off;
        k.z = knob->position().z;
        knob->setPosition(k);
    }
    if (auto* t = target.get())
        if (auto* hero = t->getComponent<GamePlayer>()) hero->movePos(targetBeginX - dir.x);
}

void MoveController::onRelease() {
    pressed_ = false;
    if (auto* bg = controllerBg.get()) bg->setActive(false);
    if (auto* knob = controllerBtn.get()) knob->setPosition(padPosition());
    bMoveing = false;
}
