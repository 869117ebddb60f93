/*
 * Feeds the role-level bar from the arena's run state. vedIdovState reads level, points and way
 * flag afresh at each call and passes a lookup that finds level rows by id; a missing table counts
 * as 0 levels. The bar is filled at creation and again on a wrong-way choice.
 */
#include "modes/vedidov/CustomItemStageRoleLevelVedIdov.h"

#include <string>

#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using M = mgrChallengeVedIdovGame;

void CustomItemStageRoleLevelVedIdov::onCreate() {
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE, this,
                                     [this](const std::any& e) { onMsgSelectedWayVedIdovChallenge(e); });
    fillData();
}

void CustomItemStageRoleLevelVedIdov::onMsgSelectedWayVedIdovChallenge(const std::any&) {
    // M::bWrongWay must be set before the event arrives, or the bar keeps its old contents.
    if (M::bWrongWay) fillData();
}

RoleLevelState CustomItemStageRoleLevelVedIdov::vedIdovState() {
    const auto* map = db::get_challenge_mao_shan_role_level_up_atk_level_db_map();
    RoleLevelState s = RoleLevelState::of(
        map ? static_cast<int>(map->size()) : 0, M::roleLevel, M::roleLevelPoint, M::bWrongWay, M::getCurrRoleLvData(),
        [](int id) { return db::get_challenge_mao_shan_role_level_up_atk_level_db(std::to_string(id)); });
    s.equalStepAtOnce = true;
    return s;
}
