/*
 * Gives the drag pad its callbacks: a drag's horizontal pixel delta is the step, and the hero's
 * movePos carries out the steering.
 */
#include "modes/vedidov/MoveControllerChallengeVedIdov.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

MoveControllerChallengeVedIdov::MoveControllerChallengeVedIdov() {
    logStart = true;
    // Looked up at each call because target is filled from the template after construction;
    // without a target or hero, steering does nothing and the camera is null.
    auto hero = [this]() -> GamePlayerChallengeVedIdov* {
        engine::SceneObject* t = target.get();
        return t ? t->getComponent<GamePlayerChallengeVedIdov>() : nullptr;
    };
    steer = [hero](float delta) {
        if (GamePlayerChallengeVedIdov* p = hero()) p->movePos(delta);
    };
    camera = [hero]() -> engine::Camera* {
        GamePlayerChallengeVedIdov* p = hero();
        return p ? p->mainCamera.get() : nullptr;
    };
    stepOf = [](const Drag& d) { return d.pixelDelta.x; };
}
