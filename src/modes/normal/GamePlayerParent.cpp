/*
 * Moves the carrier along the route each frame and then lets the hero act, as long as the hero can
 * run. awake hooks up the events that hold, release or reroute it, and start builds the route and
 * aims at node 1. Reaching the last leg starts the hero's sword flight, whose timer ends the run.
 * Stop walls and the underworld entry share one hold flag, bStopForwardMove.
 */
#include "modes/normal/GamePlayerParent.h"

#include <cmath>
#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/rixa_db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/RunFeedback.h"

using engine::SceneObject;

void GamePlayerParent::awake() {
    // Before the hero: the underworld handler must read the flag the hero clears.
    registerHandlers(true);
}

void GamePlayerParent::registerHandlers(bool underworld) {
    // A second call adds nothing, so no event is handled twice; the first call also decides
    // whether the underworld handlers exist.
    if (handlersRegistered_) return;
    handlersRegistered_ = true;
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [this](const std::any&) { shakeCamera(); });
    Bus::RegisterEvent(NormalRun::FORWARD_MOVE_STAGE_CHANGED, this,
                       [this](const std::any& d) { bStopForwardMove = eventValue<bool>(d, false); });
    Bus::RegisterEvent(MSG::MSG_CAN_ENTER_DI_FU_STAGE, this,
                       [this](const std::any&) { bStopForwardMove = mgrGame::bCanEnterDiFuStage; });
    if (!underworld) return;
    Bus::RegisterEvent(MSG::MSG_ENTER_DI_FU_STAGE, this, [this](const std::any&) {
        if (SceneObject* r = posNodeRoot.get()) r->setActive(false);
        if (SceneObject* t = obstacleTop.get()) t->setActive(false);
        appendRoute(posNodeRootDiFu.get());
        // idx counts over the joined route, so 4 is the first underworld node when the normal
        // route holds four nodes, 0 to 3.
        idx = 4;
    });
    Bus::RegisterEvent(MSG::MSG_ENTER_DI_FU_STAGE_COMPLETE, this, [this](const std::any&) {
        bStopForwardMove = false;
        if (GamePlayer* p = playerRef.get()) p->playRoleMoveAni();
    });
}

void GamePlayerParent::start() {
    clearRoute();
    appendRoute(posNodeRoot.get());
    idx = 1;
    if (routNodes.size() < 3) {
        routeBroken_ = true;
        engine::Log::error(engine::str("GamePlayerParent: route of ", routNodes.size(),
                                       " nodes has no flight leg; the run ends at its last node"));
    }
}

void GamePlayerParent::onDestroy() { KVEventDispatcher::RemoveEvent(this); }

void GamePlayerParent::update() { runStep(); }

void GamePlayerParent::runStep() {
    GamePlayer* hero = playerRef.get();
    if (!hero || !hero->canRuning()) return;
    // Moves first, so the hero fires from this frame's place and its z is snapped back after the
    // carrier has moved.
    doForwardMove();
    hero->customUpdate();
    if (mgrGame::curStageId == "1" && !mgrGame::bGuideFirstStage &&
        db::rixa_db::b_first_stage_guide_hit == 1 && object()->position().z < -28) {
        // Marked and saved before the pause, so the hint does not come up again on the next frame
        // or in a later run.
        mgrGame::bGuideFirstStage = true;
        mgrGame::saveRecord();
        mgrGame::doPause();
        RunFeedback::alertDialog(kFirstStageHint, []() { mgrGame::doResume(); });
    }
}

void GamePlayerParent::doForwardMove() {
    GamePlayer* hero = playerRef.get();
    int count = static_cast<int>(routNodes.size());
    if (routeBroken_ && hero && !hero->bFlying && idx >= count - 1) {
        // A short route ends like a finished one instead of leaving the run without a result.
        bool arrived = count == 0 || idx >= count;
        if (arrived) {
            routeBroken_ = false;
            hero->doFly();
            return;
        }
    }
    // Past the last node there is nothing left to walk, and the flight timer finishes the run.
    if (idx >= count || bStopForwardMove) return;
    SceneObject* obj = object();
    float dt = static_cast<float>(engine::Engine::instance().clock().deltaTime());
    if (step(obj, dt, hero && hero->bFlying ? kFlightFactor : kWalkFactor) != Step::Arrived) return;
    // Checked only on arrival: when idx then stands on the last node, the flight begins and the
    // following steps use the factor 2.5 instead of 0.8.
    if (idx == count - 1 && hero) hero->doFly();
    turnToNext(obj);
}

void GamePlayerParent::shakeCamera() { shake(nodeCamera.get()); }
