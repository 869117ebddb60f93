#include "modes/normal/mgrGame.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/normal/NormalAssets.h"
#include "modes/normal/RunFeedback.h"
#include "modes/normal/ScenePool.h"

void mgrGame::addContinuousPassRedDoorCount(int count) {
    if (bDiFuStage) return;
    auto* row = db::get_stage_db(curStageId);
    if (!row || !row->bDiFuStage) return;
    continuousPassRedDoorCount += count;
    if (continuousPassRedDoorCount > 2) {
        bCanEnterDiFuStage = true;
        KVEventDispatcher::DispatchEvent(MSG::MSG_CAN_ENTER_DI_FU_STAGE);
    }
}

void mgrGame::clearContinuousPassRedDoorCount() { continuousPassRedDoorCount = 0; }

void mgrGame::addGhostWallHitWord(int wordId) {
    auto& list = ghostWallHitWordList;
    list.push_back(wordId);
    auto readsInOrder = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (list[i] != static_cast<int>(i) + 1) return false;
        return true;
    };
    if (list.size() >= 4 && readsInOrder(4)) {
        isGhostWallUnlocked = true;
        return;
    }
    if (list.size() > 3 || !readsInOrder(list.size())) list.clear();
}

void mgrGame::clearGhostWallHitWord() { ghostWallHitWordList.clear(); }

std::string mgrGame::getCurrRoleLvId() {
    auto* map = db::get_role_level_up_db_map();
    std::string best = "0";
    long best_id = -1;
    if (!map) return best;
    for (const auto& [key, row] : *map) {
        long id = std::strtol(key.c_str(), nullptr, 10);
        if (row.point <= roleLevelPoint && id > best_id) {
            best_id = id;
            best = key;
        }
    }
    return best;
}

void mgrGame::addRoleLevelPoint(int points) {
    roleLevelPoint += points;
    int level = static_cast<int>(std::strtol(getCurrRoleLvId().c_str(), nullptr, 10));
    if (level != roleLevel) {
        roleLevel = level;
        KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_LEVEL_CHANGED);
    }
}

void mgrGame::resetRoleLevel() {
    roleLevel = 0;
    roleLevelPoint = 0;
}

void mgrGame::doPause() {
    if (bPause) return;
    bPause = true;
    engine::Tweens::pauseAll();
}

void mgrGame::doResume() {
    if (!bPause) return;
    bPause = false;
    engine::Tweens::playAll();
}

std::string mgrGame::getEffectPoolKey(const std::string& path) { return "effect_pool" + path; }

void mgrGame::playEffectByPath(const std::string& path, float duration, const glm::vec3& pos, float scale,
                               const std::string& soundId) {
    if (!soundId.empty()) RunFeedback::playSound(soundId);
    if (path.empty()) return;
    auto show = [path, duration, pos, scale](engine::SceneObject* eff) {
        if (!eff) return;
        eff->setParent(nullptr, true);
        eff->setActive(true);
        eff->setPosition(pos);
        eff->setLocalScale(glm::vec3(scale));
        tryPoolBack(duration, path, eff);
    };
    if (engine::SceneObject* pooled = ScenePool::take(getEffectPoolKey(path))) {
        show(pooled);
        return;
    }
    NormalAssets::loadAndCreate(path, 0, nullptr, {}, show);
}

void mgrGame::tryPoolBack(float seconds, const std::string& path, engine::SceneObject* obj) {
    if (!obj) return;
    if (seconds <= 0) {
        ScenePool::put(getEffectPoolKey(path), obj);
        return;
    }
    engine::WeakRef<engine::SceneObject> ref(obj);
    Timer::callLater(seconds, [path, ref]() {
        if (engine::SceneObject* o = ref.get()) ScenePool::put(getEffectPoolKey(path), o);
    });
}

void mgrGame::saveRecord() {
    // The record keys are written by the game screen's record code.
}

void mgrGame::setBulletId(int id) {
    bulletId = id;
    saveRecord();
}

bool mgrGame::getVibrateEnable() { return bVibrate; }

void mgrGame::vibrate(const std::string&) {}

void mgrGame::resetForTests() {
    curStageId = "1";
    curShowStageId = 1;
    bStart = bPause = bNoBulletStage = bGuideFirstStage = false;
    roleLevelPoint = roleLevel = continuousPassRedDoorCount = 0;
    bCanEnterDiFuStage = bDiFuStage = false;
    bulletId = 1;
    bGhostWallStage = false;
    ghostWallHitWordList.clear();
    isGhostWallUnlocked = false;
    ghostWallLoopCount = 0;
    bVibrate = true;
}
