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
#include "modes/normal/GamePoints.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/RunFeedback.h"
#include "modes/normal/RunTweens.h"
#include "modes/normal/mgrGame.h"

using engine::SceneObject;

void GamePlayerParent::awake() {
    // Before the hero: the underworld handler must read the flag the hero clears.
    registerHandlers(true);
}

void GamePlayerParent::registerHandlers(bool underworld) {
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
        idx = 4;
    });
    Bus::RegisterEvent(MSG::MSG_ENTER_DI_FU_STAGE_COMPLETE, this, [this](const std::any&) {
        bStopForwardMove = false;
        if (GamePlayer* p = playerRef.get()) p->playRoleMoveAni();
    });
}

void GamePlayerParent::start() {
    routNodes.clear();
    routBCurved.clear();
    appendRoute(posNodeRoot.get());
    idx = 1;
    if (routNodes.size() < 3) {
        routeBroken_ = true;
        engine::Log::error(engine::str("GamePlayerParent: route of ", routNodes.size(),
                                       " nodes has no flight leg; the run ends at its last node"));
    }
}

void GamePlayerParent::onDestroy() { KVEventDispatcher::RemoveEvent(this); }

void GamePlayerParent::appendRoute(SceneObject* root) {
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i) {
        for (GamePoints* seg : root->child(i)->getComponentsInChildren<GamePoints>(false)) {
            for (auto& node : seg->pointNodes) {
                routNodes.push_back(node);
                routBCurved.push_back(seg->bCurved);
            }
        }
    }
}

void GamePlayerParent::update() { runStep(); }

void GamePlayerParent::runStep() {
    GamePlayer* hero = playerRef.get();
    if (!hero || !hero->canRuning()) return;
    doForwardMove();
    hero->customUpdate();
    if (mgrGame::curStageId == "1" && !mgrGame::bGuideFirstStage &&
        db::rixa_db::b_first_stage_guide_hit == 1 && object()->position().z < -28) {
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
    if (idx >= count || bStopForwardMove) return;
    SceneObject* node = routNodes[idx].get();
    if (!node) {
        ++idx;
        return;
    }
    SceneObject* obj = object();
    glm::vec3 target = node->position();
    target.y = 0;
    bool curved = routBCurved[idx - 1];
    float dt = static_cast<float>(engine::Engine::instance().clock().deltaTime());
    float step = speedForward * dt * (curved ? 1.2f : 1.0f) * (hero && hero->bFlying ? 2.5f : 0.8f);
    glm::vec3 pos = obj->position();
    glm::vec3 d = target - pos;
    if (glm::length2(d) >= step * step && d != glm::vec3(0)) {
        glm::vec3 flat(d.x, 0, d.z);
        float len = glm::length(flat);
        if (len > 0) obj->setPosition(pos + flat / len * step);
        return;
    }
    obj->setPosition(target);
    ++idx;
    if (idx == count - 1 && hero) hero->doFly();
    if (idx < count) {
        SceneObject* next = routNodes[idx].get();
        if (!next) return;
        engine::Tweens::kill(obj);
        glm::vec3 nd = next->position() - obj->position();
        float dist = std::sqrt(nd.x * nd.x + nd.z * nd.z);
        float speed = speedForward * (routBCurved[idx - 1] ? 1.2f : 1.0f);
        auto rot = RunTweens::rotateTo(obj, next->rotation(), speed > 0 ? dist / speed : 0);
        rot->setEase(engine::Ease::Linear);
        rot->setId("rot");
    }
}

void GamePlayerParent::shakeCamera() {
    SceneObject* cam = nodeCamera.get();
    if (!cam) return;
    engine::WeakRef<SceneObject> ref(cam);
    auto origin = std::make_shared<glm::vec3>(cam->localPosition());
    auto shake =
        engine::Tweens::shake(0.3f, glm::vec3(0.2f), 10, 90, true, [ref, origin](const glm::vec3& off) {
            if (ref) ref->setLocalPosition(*origin + off);
        });
    shake->onComplete([ref, origin]() {
        if (ref) ref->setLocalPosition(*origin);
    });
    shake->setTarget(cam);
}
