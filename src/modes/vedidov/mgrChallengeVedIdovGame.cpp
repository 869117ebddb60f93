#include "modes/vedidov/mgrChallengeVedIdovGame.h"

#include <algorithm>

#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"

mgrChallengeVedIdovGame::mgrChallengeVedIdovGame() {
    KVEventDispatcher::RegisterEvent(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE, this,
                                     [](const std::any&) { bPause = true; });
    KVEventDispatcher::RegisterEvent(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE, this,
                                     [](const std::any&) { bPause = false; });
}

void mgrChallengeVedIdovGame::addBulletLevel(int id, bool bNotSendMsg) {
    const auto* row = db::get_challenge_bullet_db(id);
    int top = row ? std::max(0, row->maxLevel) : 0;
    int& level = bulletLevelDict[id];
    level = std::clamp(level + 1, 0, top);
    if (!bNotSendMsg) KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, id);
}

int mgrChallengeVedIdovGame::getBulletLevel(int id) {
    auto it = bulletLevelDict.find(id);
    return it == bulletLevelDict.end() ? 0 : it->second;
}

void mgrChallengeVedIdovGame::resetForTests() {
    curStageId = STAGE_ID;
    curShowStageId = 2001;
    bRunNodeLoaded = bStart = bPause = false;
    weaponCountDownTime = weaponId = gotScore = 0;
    bulletLevelDict.clear();
}
