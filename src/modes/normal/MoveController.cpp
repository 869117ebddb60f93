#include "modes/normal/MoveController.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"

MoveController::MoveController() {
    // The target is read at each event: a template may set it after the pad is made.
    auto hero = [this]() -> GamePlayer* {
        engine::SceneObject* t = target.get();
        return t ? t->getComponent<GamePlayer>() : nullptr;
    };
    steer = [hero](float x) {
        if (GamePlayer* p = hero()) p->movePos(x);
    };
    camera = [hero]() -> engine::Camera* {
        GamePlayer* p = hero();
        return p ? p->mainCamera.get() : nullptr;
    };
}
