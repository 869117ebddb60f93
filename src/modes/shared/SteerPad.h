#pragma once
// A drag pad over the whole screen: a press places the (hidden) pad, drags move its knob within radius
// and steer the hero through a callback. By default each drag steers to targetBeginX − the drag's x:
// the pointer's movement on the screen since the press (to the right positive), in world units at the
// hero's depth as the press saw it; a mode may replace the step (the arena steers by each event's
// pixel delta). targetBeginX is the hero's request at the press: its x over the hero's gain. A press
// on a panel that dims the run (a dialog, a pick) is the panel's, not the pad's.
#include <functional>
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

class SteerPad : public engine::Component {
  public:
    // One drag event: its offset from the press in pad units (x right, y up, z = 0) and its pixel
    // offset from the last event.
    struct Drag {
        glm::vec3 dir{0};
        glm::vec2 pixelDelta{0};
        float targetBeginX = 0;
    };

    engine::WeakRef<engine::SceneObject> controllerBg;   // template
    engine::WeakRef<engine::SceneObject> controllerBtn;  // template
    engine::WeakRef<engine::SceneObject> target;         // template: the hero
    float radius = 0.5f;
    glm::vec3 dir{0};
    bool bMoveing = false;
    float targetBeginX = 0;
    // The hero goes to this times the pad's request (steerTarget).
    static constexpr float kGain = 1.2f;

    // Where a drag steers to; the event camera (null: no steering); the step of a drag (null: the
    // default, targetBeginX − dir.x).
    std::function<void(float)> steer;
    std::function<engine::Camera*()> camera;
    std::function<float(const Drag&)> stepOf;
    // The arena's and the bonus stages' pads say "Start" when they start.
    bool logStart = false;

    void start() override;
    void update() override;

    // Pointer events in screen pixels (origin top-left); cam is the event camera (null: no steering).
    void onPress(glm::vec2 screen, engine::Camera* cam);
    void onDrag(glm::vec2 screen, engine::Camera* cam);
    void onRelease();

    // Whether the UI has a panel at that screen point that dims the run below it.
    static bool uiTakesPress(glm::vec2 screen);

    // Where a hero steered to localX goes: kGain times it, within the road [-2.2, 2.2], or within the
    // side of a separate wall it is on (flag > 0: right) at centerW from the middle.
    static float steerTarget(float localX, bool fixed, int flag, float centerW);

  private:
    glm::vec3 padPosition() const;
    // The screen point at that camera depth, on the pad's z.
    bool worldPoint(glm::vec2 screen, engine::Camera* cam, float depth, glm::vec3& out) const;
    engine::Camera* eventCamera() const;
    bool pressed_ = false;
    bool scaled_ = false;  // the press had an event camera
    glm::vec2 lastScreen_{0}, pressScreen_{0};
    float unitsPerPixel_ = 0;
};

// A pad steering the Hero component of its target (movePos), the event camera its mainCamera.
template <class Hero>
class HeroSteerPad : public SteerPad {
  public:
    HeroSteerPad() {
        auto hero = [this]() -> Hero* {
            engine::SceneObject* t = target.get();
            return t ? t->template getComponent<Hero>() : nullptr;
        };
        steer = [hero](float x) {
            if (Hero* p = hero()) p->movePos(x);
        };
        camera = [hero]() -> engine::Camera* {
            Hero* p = hero();
            return p ? p->mainCamera.get() : nullptr;
        };
    }
};
