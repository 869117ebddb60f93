/*
 * Binds the pad's steering and camera to the hero on its target, looked up afresh on each call, so
 * a missing target or hero component means no move and a null camera.
 */
#include "modes/challenge/MoveControllerChallenge.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "modes/challenge/GamePlayerChallenge.h"

MoveControllerChallenge::MoveControllerChallenge() {
    auto hero = [this]() -> GamePlayerChallenge* {
        engine::SceneObject* t = target.get();
        return t ? t->getComponent<GamePlayerChallenge>() : nullptr;
    };
    steer = [hero](float x) {
        if (GamePlayerChallenge* p = hero()) p->movePos(x);
    };
    camera = [hero]() -> engine::Camera* {
        GamePlayerChallenge* p = hero();
        return p ? p->mainCamera.get() : nullptr;
    };
}
