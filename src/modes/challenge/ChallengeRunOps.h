#pragma once
// What the challenge family's run managers (the challenge's, the arena's, the bonus stages') do alike
// on their own state: the offer throttles, the level-up reward list and its rewards, the role attack
// level, the stage's equipment list and the equipment drop. M is the manager class; each operation
// names the static fields it reads.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/mgrAdv.h"
#include "modes/shared/OfferThrottle.h"
#include "modes/shared/RunUtil.h"

namespace ChallengeRunOps {

// The super-gun offer (M: curShowStageId, fSuperGunAlertTime, superGunAlertCount): the "super_gun" video
// active, a stage past the first, the throttle of super_gun_dialog; it counts offers 1 to 6.
template <class M>
bool tryAlertSuperGunDialog() {
    if (!mgrAdv::checkActive("super_gun")) return false;
    if (M::curShowStageId <= 1 ||
        !OfferThrottle::take(db::rixa_db::super_gun_dialog, 2, M::fSuperGunAlertTime))
        return false;
    M::superGunAlertCount = OfferThrottle::nextCount(M::superGunAlertCount);
    return true;
}

// The role-point video offer (M: adRoleLevelPointAlertCount).
template <class M>
bool tryAlertAdRoleLevelPointDialog() {
    if (!mgrAdv::checkActive("ad_add_role_level_point_challenge")) return false;
    M::adRoleLevelPointAlertCount = OfferThrottle::nextCount(M::adRoleLevelPointAlertCount);
    return true;
}

// The coin video offer (M: fAdCoinAlertTime).
template <class M>
bool tryAlertAdCoinDialog() {
    if (!mgrAdv::checkActive("free_add_coin")) return false;
    return OfferThrottle::take(db::rixa_db::free_ad_coin_dialog, 2, M::fAdCoinAlertTime);
}

// The golden-egg offer (M: fEggAlertTime); open shows the panel.
template <class M, class Open>
bool tryAlertEggDialog(Open open) {
    if (!OfferThrottle::take(db::rixa_db::egg_dialog, 4, M::fEggAlertTime)) return false;
    open();
    return true;
}

// The role attack level after adding addLevel: on a row of challenge_role_atk_level_db (red gates
// subtract levels).
inline int atkLevelAfter(int level, int addLevel) {
    auto* map = db::get_challenge_role_atk_level_db_map();
    int top = map ? std::max(1, static_cast<int>(map->size())) : 1;
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(level) + addLevel, 1, top));
}

// Up to three distinct level-up rewards by weight (M: getBulletLevel, rewardDict): a star row only for
// the next level of its weapon, a one-off row only once a run. Fewer rows with a weight give fewer.
template <class M>
std::vector<int> rewardList() {
    std::vector<int> ids, weights;
    if (auto* map = db::get_challenge_reward_db_map()) {
        for (const auto& [key, row] : *map) {
            int id = 0;
            RunUtil::parseInt(row.id, id);
            bool take = row.bStar ? row.level == M::getBulletLevel(row.bulletId) + 1
                                  : (row.bRepeat || !M::rewardDict.count(id));
            if (!take) continue;
            ids.push_back(id);
            weights.push_back(row.weight);
        }
    }
    std::vector<int> out;
    for (int k = 0; k < 3; ++k) {
        int i = Tools::circleRandom(weights);
        if (i < 0 || i >= static_cast<int>(ids.size())) break;
        out.push_back(ids[static_cast<size_t>(i)]);
        ids.erase(ids.begin() + i);
        weights.erase(weights.begin() + i);
    }
    return out;
}

// Applies a level-up reward (M: rewardDict, stageRewardList, addRoleAtkLevel, addRoleLevelPoint,
// addBulletLevel, recoverHp, rewardBulletNum); who names the manager in the error line.
template <class M>
void addReward(int rewardId, const char* who) {
    const auto* row = db::get_challenge_reward_db(rewardId);
    if (!row) {
        engine::Log::error(std::string(who) + ".addRewardDict: no challenge_reward_db row " +
                           std::to_string(rewardId));
        return;
    }
    M::rewardDict.emplace(rewardId, true);
    M::stageRewardList.push_back(rewardId);
    GameStatistics::statisCommonEvent(std::to_string(row->pointEventId), "0", "0");
    int n = row->rewardCount;
    switch (row->rewardType) {
        case 1:
            KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_HP_CHANGE_CHALLENGE, n);
            break;
        case 2:
            M::addRoleAtkLevel(n);
            break;
        case 3:
            M::addRoleLevelPoint(n, nullptr, false);
            break;
        case 4:
            M::addBulletLevel(row->bulletId, false);
            break;
        case 5:
            M::recoverHp = n;
            break;
        case 6:
            M::rewardBulletNum = n;
            KVEventDispatcher::DispatchEvent(MSG::MSG_REWARD_BULLET_NUM_CHALLENGE, n);
            break;
        case 7:
            if (mItem::Inst) mItem::Inst->addItem("12", n, -1);
            break;
        case 8:
            KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE, n);
            break;
        default:
            break;
    }
}

// The regular stages: every row of challenge_stage_db but the two bonus-road rows.
int regularStageCount();
// After a win of curStageId: curShowStageId moves on when the won stage was the shown one; the next
// id is the shown stage, or past the regular stages the first loop stage by id (1 without one), the
// shown id staying on the last regular stage.
int nextStageAfterWin(const std::string& curStageId, int& curShowStageId);
// A pooled one-shot effect at pos for dur seconds; the sound plays at once, before it arrives.
void playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                      const std::string& soundId);

// The stage's equipment list keeps each id once.
void addUnique(std::vector<int>& list, int id);

// The drop table of the challenge stage row stageId for a boss kind (2 the small boss), each weight
// raised by an equipped drop cloth (the "nothing" row keeps its weight).
std::vector<std::pair<int, int>> dropWeights(const std::string& stageId, int bossType);
// A weighted equipment id from that table; 0 for nothing (or no table, or no weight).
int randomDropEquipId(const std::string& stageId, int bossType);

}  // namespace ChallengeRunOps
