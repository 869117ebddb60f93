/*
 * Keeps a ghost-wall stage going by moving one of two road pieces on each lap, counting laps in
 * mgrGame and, once mgrGame reports the wall unlocked, putting the normal road in place. Each
 * update checks the roads first and then calls runStep, both only while the hero can run. The
 * distance test on z expects the carrier to travel toward falling z.
 */
#include "modes/normal/GamePlayerParentForGhostWall.h"

#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"

using engine::SceneObject;

void GamePlayerParentForGhostWall::awake() {
    using Bus = KVEventDispatcher;
    handlersRegistered_ = true;
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [this](const std::any&) { shakeCamera(); });
    // Recorded, not obeyed: the loop keeps running.
    Bus::RegisterEvent(NormalRun::FORWARD_MOVE_STAGE_CHANGED, this,
                       [this](const std::any& d) { bHoldForwardMove = eventValue<bool>(d, false); });
    // The new value is read from mgrGame and not from the event, so bCanEnterDiFuStage must be set
    // before the event is handled.
    Bus::RegisterEvent(MSG::MSG_CAN_ENTER_DI_FU_STAGE, this,
                       [this](const std::any&) { bHoldForwardMove = mgrGame::bCanEnterDiFuStage; });
}

void GamePlayerParentForGhostWall::update() {
    GamePlayer* hero = playerRef.get();
    if (!hero || !hero->canRuning()) return;
    loopRoads();
    runStep();
}

void GamePlayerParentForGhostWall::loopRoads() {
    SceneObject* running = runningRoad.get();
    SceneObject* ahead = runForwardRoad.get();
    if (!running || !ahead) return;
    // With deltaRoadLength 74.9 and roads at z 0 and -74.9, a carrier reaching -74.9 sends the
    // first road to -149.8, and the swap makes the second one runningRoad.
    if (object()->position().z <= running->position().z - deltaRoadLength && !mgrGame::isGhostWallUnlocked) {
        glm::vec3 p = running->position();
        p.z -= 2 * deltaRoadLength;
        running->setPosition(p);
        std::swap(runningRoad, runForwardRoad);
        ++mgrGame::ghostWallLoopCount;
        if (mgrGame::ghostWallLoopCount == 3)
            KVEventDispatcher::DispatchEvent(MSG::MSG_LOOP_STAGE_TIP, std::string(kTipLooping));
        // Sent on each lap from the fifth on, unlike the tip above, which needs a count of exactly
        // 3.
        if (mgrGame::ghostWallLoopCount > 4)
            KVEventDispatcher::DispatchEvent(MSG::MSG_LOOP_STAGE_TIP, std::string(kTipWords));
        // After the swap runForwardRoad is the piece just moved, so props hidden on its last pass
        // show again for the next one.
        if (SceneObject* props =
                runForwardRoad.get() ? runForwardRoad->findDescendant("propParent") : nullptr) {
            for (int i = 0; i < props->childCount(); ++i) {
                SceneObject* c = props->child(i);
                c->setActive(true);
                if (auto* pillar = c->getComponent<GameObstacleHit>()) pillar->bWaitFullHp = true;
            }
        }
        KVEventDispatcher::DispatchEvent(MSG::MSG_LOOP_STAGE_PROP_RESET);
    }
    // bLoopUnlocked lets this run once; the piece ahead is replaced, not the one in runningRoad.
    if (mgrGame::isGhostWallUnlocked && !bLoopUnlocked) {
        KVEventDispatcher::DispatchEvent(MSG::MSG_LOOP_STAGE_TIP, std::string(kTipSolved));
        SceneObject* forward = runForwardRoad.get();
        if (forward) forward->setActive(false);
        if (SceneObject* normal = normalRoad.get(); normal && forward)
            normal->setPosition(forward->position());
        bLoopUnlocked = true;
        KVEventDispatcher::DispatchEvent(MSG::MSG_LOOP_STAGE_PROP_RESET);
    }
}
