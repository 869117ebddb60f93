#pragma once
// The walls a hero meets, counted on the hero whatever its class: separate walls (the hero keeps to
// the side it entered on, 0.5 from the middle, until it has left them all) and stop zones ("FORWARD_
// MOVE_STAGE_CHANGED" true at the first entered, false when the last is left). An exit without its
// enter is ignored. A "Prop" tagged "WallDead" is deadly: enter() says so and the hero dies its way.
#include <string>

#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "modes/shared/SteerPad.h"

class HeroWalls {
  public:
    static constexpr const char* FORWARD_MOVE_STAGE_CHANGED = "FORWARD_MOVE_STAGE_CHANGED";

    // sideX: the hero's x on the road when it enters. True for a deadly wall.
    template <class Hero>
    static bool enter(Hero& h, engine::SceneObject* heroObj, engine::SceneObject* other, float sideX) {
        std::string layer = engine::Layers::layerToName(other->layer());
        if (layer == "SeparateWall") {
            if (h.countFixMoveXDir++ == 0) {
                h.bFixMoveXDir = true;
                engine::Tweens::kill(heroObj);
                h.fixMoveXDirFlag = sideX > 0 ? 1 : -1;
                h.fixMoveCenterW = 0.5f;
            }
        } else if (layer == "StopForwardWall") {
            if (h.countForwardMoveState++ == 0) KVEventDispatcher::DispatchEventImm(FORWARD_MOVE_STAGE_CHANGED, true);
        } else if (layer == "Prop") {
            return other->compareTag("WallDead");
        }
        return false;
    }
    // The hero's sideways move to localX (SteerPad::steerTarget of its walls) in 0.1 s.
    template <class Hero>
    static void steer(Hero& h, engine::SceneObject* heroObj, float localX) {
        engine::Tweens::kill(heroObj);
        float x = SteerPad::steerTarget(localX, h.bFixMoveXDir, h.fixMoveXDirFlag, h.fixMoveCenterW);
        engine::SceneTweens::localMoveX(heroObj, x, 0.1f);
    }
    template <class Hero>
    static void exit(Hero& h, engine::SceneObject* other) {
        std::string layer = engine::Layers::layerToName(other->layer());
        if (layer == "SeparateWall") {
            if (h.countFixMoveXDir == 0) return;
            if (--h.countFixMoveXDir == 0) h.bFixMoveXDir = false;
        } else if (layer == "StopForwardWall") {
            if (h.countForwardMoveState == 0) return;
            if (--h.countForwardMoveState == 0) KVEventDispatcher::DispatchEventImm(FORWARD_MOVE_STAGE_CHANGED, false);
        }
    }
};
