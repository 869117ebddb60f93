#include "modes/challenge/GamePlayerChallenge.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunState.h"
#include "modes/shared/SteerPad.h"
#include "ui/common/CustomNumberScript.h"

using engine::SceneObject;

void GamePlayerChallenge::start() {
    triggerDoorInterval = 0.5f;
    refreshHpNum();
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(MSG::GAME_PASS_BIG_STAGE_CHALLENGE, this, [this](const std::any&) { onStageWon(); });
    Bus::RegisterEvent(MSG_PAUSE_GAME_OVER_CHALLENGE, this, [this](const std::any&) { doDead(true); });
}

void GamePlayerChallenge::onDestroy() { KVEventDispatcher::RemoveEvent(this); }

bool GamePlayerChallenge::canRuning() const {
    return mgrChallengeGame::runState().canMove() && mgrChallengeGame::bRunNodeLoaded && !dead && !bEnd;
}

void GamePlayerChallenge::customUpdate() {
    if (!canRuning()) return;
    SceneObject* obj = object();
    glm::vec3 p = obj->localPosition();
    if (p.z != 0) obj->setLocalPosition(glm::vec3(p.x, p.y, 0));
}

void GamePlayerChallenge::addHpNum(int deltaHpNum) {
    hpNum += deltaHpNum;
    refreshHpNum();
}

void GamePlayerChallenge::refreshHpNum() {
    if (CustomNumberScript* n = numberScript.get()) n->numberValue = std::to_string(hpNum);
}

void GamePlayerChallenge::addCoin(int num, const glm::vec3&) {
    if (bFlying) return;
    numCoin += num;
}

void GamePlayerChallenge::onTriggerEnter(engine::Collider& other) {
    SceneObject* o = other.object();
    std::string layer = engine::Layers::layerToName(o->layer());
    if (layer == "SeparateWall") {
        if (countFixMoveXDir++ == 0) {
            bFixMoveXDir = true;
            engine::Tweens::kill(object());
            fixMoveXDirFlag = object()->localPosition().x > 0 ? 1 : -1;
            fixMoveCenterW = 0.5f;
        }
    } else if (layer == "StopForwardWall") {
        if (countForwardMoveState++ == 0) KVEventDispatcher::DispatchEventImm(FORWARD_MOVE_STAGE_CHANGED, true);
    } else if (layer == "Prop") {
        if (o->compareTag("WallDead")) doDead(false);
    } else if (layer == "challengePassWall") {
        auto seen = std::find_if(passedWalls_.begin(), passedWalls_.end(),
                                 [o](const engine::WeakRef<SceneObject>& w) { return w.get() == o; });
        if (seen != passedWalls_.end()) return;
        passedWalls_.emplace_back(o);
        mgrChallengeGame::smallStageId += 1;
        KVEventDispatcher::DispatchEvent(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE);
    }
}

void GamePlayerChallenge::onTriggerExit(engine::Collider& other) {
    std::string layer = engine::Layers::layerToName(other.object()->layer());
    // The counters never go below 0: an exit without its enter (a wall made around the hero) is ignored.
    if (layer == "SeparateWall") {
        if (countFixMoveXDir == 0) return;
        if (--countFixMoveXDir == 0) bFixMoveXDir = false;
    } else if (layer == "StopForwardWall") {
        if (countForwardMoveState == 0) return;
        if (--countForwardMoveState == 0) KVEventDispatcher::DispatchEventImm(FORWARD_MOVE_STAGE_CHANGED, false);
    }
}

void GamePlayerChallenge::movePos(float localX) {
    if (!canRuning()) return;
    SceneObject* obj = object();
    engine::Tweens::kill(obj);
    float x = SteerPad::steerTarget(localX, bFixMoveXDir, fixMoveXDirFlag, fixMoveCenterW);
    engine::SceneTweens::localMoveX(obj, x, 0.1f);
}

void GamePlayerChallenge::doColliderObstacle(GameObstacleHitChallenge* enemy) {
    if (bFlying) return;
    killObj = engine::WeakRef<GameObstacleHitChallenge>(enemy);
    doDead(false);
}

void GamePlayerChallenge::doDead(bool bNoRevive) {
    if (!canRuning()) return;
    dead = true;
    mgrChallengeGame::bPause = true;
    engine::Tweens::kill(object());
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, numCoin, bNoRevive});
    RunFeedback::playSound("10003");
}

void GamePlayerChallenge::onStageWon() {
    if (bEnd) return;
    bEnd = true;
    int coins = numCoin;
    // The win goes out whatever happens to the hero in that second.
    Timer::callLater(1.0f, [coins]() {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{false, true, coins, false});
    });
}

void GamePlayerChallenge::doJump() {
    if (auto* body = object()->getComponent<engine::RigidBody>()) body->addImpulse(glm::vec3(0, 10, 0));
}

void GamePlayerChallenge::failRun() {
    if (dead || bEnd) return;
    dead = true;
    mgrChallengeGame::bPause = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, numCoin, true});
}
