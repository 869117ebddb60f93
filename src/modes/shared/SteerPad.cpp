#include "modes/shared/SteerPad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Root.h"
#include "ui/base/PanelBase.h"

void SteerPad::start() {
    if (logStart) engine::Log::info("Start");
    if (auto* bg = controllerBg.get()) {
        bg->setActive(false);
        // The pad rectangle's size as a vector through the pad's node, half its width.
        radius = std::abs(bg->localScale().x * object()->localScale().x) * 0.5f;
    }
    dir = glm::vec3(0);
    bMoveing = false;
}

engine::Camera* SteerPad::eventCamera() const {
    if (camera)
        if (engine::Camera* cam = camera()) return cam;
    return engine::Camera::main();
}

void SteerPad::update() {
    for (const auto& e : engine::Input::frameEvents()) {
        if (!e.isTouch() || e.touchId != 0) continue;
        glm::vec2 p(e.x, e.y);
        switch (e.type) {
            case engine::InputEvent::Type::TouchBegin:
                if (!uiTakesPress(p)) onPress(p, eventCamera());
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

bool SteerPad::uiTakesPress(glm::vec2 screen) {
    // The run's own screens show no mask; a dialog, a pick or a result panel above the run does, and
    // what lies under it (its dimmed background included) is its own.
    for (engine::ui::Node* n = engine::ui::Root::instance().hitTest(screen); n; n = n->parent())
        if (auto* panel = dynamic_cast<PanelBase*>(n))
            if (panel->bShowMask) return true;
    return false;
}

glm::vec3 SteerPad::padPosition() const {
    auto* bg = controllerBg.get();
    return bg ? bg->position() : object()->position();
}

bool SteerPad::worldPoint(glm::vec2 screen, engine::Camera* cam, float depth, glm::vec3& out) const {
    if (!cam) return false;
    float h = static_cast<float>(engine::Camera::screenSize().y);
    out = cam->screenToWorldPoint(glm::vec3(screen.x, h - screen.y, depth));
    out.z = padPosition().z;
    return true;
}

void SteerPad::onPress(glm::vec2 screen, engine::Camera* cam) {
    pressed_ = true;
    scaled_ = false;
    pressScreen_ = lastScreen_ = screen;
    // The hero stands at kGain times its request: the press starts from that request, so a touch
    // without movement asks for where the hero is.
    if (auto* t = target.get()) targetBeginX = t->localPosition().x / kGain;
    if (!cam) return;
    // The pad lies on the screen: its depth is the hero's distance from the camera (which runs on
    // with the hero), so its units are the hero's world units wherever the press lands.
    engine::SceneObject* t = target.get();
    float depth = cam->worldToScreenPoint(t ? t->position() : padPosition()).z;
    glm::vec3 p, px;
    worldPoint(screen, cam, depth, p);
    if (auto* bg = controllerBg.get()) bg->setPosition(p);
    constexpr float kProbe = 100;
    worldPoint(screen + glm::vec2(kProbe, 0), cam, depth, px);
    unitsPerPixel_ = glm::length(glm::vec2(px.x - p.x, px.y - p.y)) / kProbe;
    scaled_ = unitsPerPixel_ > 0;
}

void SteerPad::onDrag(glm::vec2 screen, engine::Camera* cam) {
    bMoveing = true;
    glm::vec2 delta = screen - lastScreen_;
    lastScreen_ = screen;
    if (!cam || !scaled_) return;
    glm::vec3 pad = padPosition();
    // The pointer's movement on the screen since the press (right and up positive) in pad units, at
    // the scale of the press: taking every pointer position through the moving camera again turned a
    // finger held still into a growing offset everywhere but the middle of the screen.
    glm::vec2 moved = screen - pressScreen_;
    dir = glm::vec3(moved.x, -moved.y, 0) * unitsPerPixel_;
    if (auto* knob = controllerBtn.get()) {
        float len = glm::length(dir);
        glm::vec3 off = len > 0 ? dir / len * std::min(len, radius) : glm::vec3(0);
        glm::vec3 k = pad + off;
        k.z = knob->position().z;
        knob->setPosition(k);
    }
    if (!steer) return;
    float to = stepOf ? stepOf(Drag{dir, delta, targetBeginX}) : targetBeginX - dir.x;
    steer(to);
}

void SteerPad::onRelease() {
    pressed_ = false;
    if (auto* bg = controllerBg.get()) bg->setActive(false);
    if (auto* knob = controllerBtn.get()) knob->setPosition(padPosition());
    bMoveing = false;
}

float SteerPad::steerTarget(float localX, bool fixed, int flag, float centerW) {
    float lo = -2.2f, hi = 2.2f;
    if (fixed) {
        if (flag > 0) {
            lo = centerW;
        } else {
            hi = -centerW;
        }
    }
    return std::clamp(localX * kGain, lo, hi);
}
