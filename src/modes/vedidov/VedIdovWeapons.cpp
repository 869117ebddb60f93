/*
 * Works out weapon numbers from the level tables and the manager's current levels, storing nothing
 * itself. Rate and range levels come in as arguments, while weapon level, attack level and extra
 * power are read from the manager at each call.
 */
#include "modes/vedidov/VedIdovWeapons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/data/db.h"
#include "modes/shared/RunTables.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using M = mgrChallengeVedIdovGame;

const db::challenge_bullet_level_db* VedIdovWeapons::levelRow(int id) {
    const auto* map = db::get_challenge_bullet_level_db_map();
    if (!map) return nullptr;
    const auto* group = map->get(std::to_string(id));
    // An empty group must leave here: last would be -1, and std::clamp needs its low bound not
    // above its high one.
    if (!group || group->size() == 0) return nullptr;
    int last = static_cast<int>(group->size()) - 1;
    // With five rows, level 9 reads row 4.
    return db::get_challenge_bullet_level_db(std::to_string(id), std::clamp(M::getBulletLevel(id), 0, last));
}

float VedIdovWeapons::atkRatio() {
    const auto* map = db::get_challenge_mao_shan_role_level_up_atk_level_db_map();
    int rows = map ? static_cast<int>(map->size()) : 0;
    const auto* row = db::get_challenge_mao_shan_role_level_up_atk_level_db(
        std::to_string(std::min(M::roleAtkLevel, rows)));
    return row ? row->baseAtkRatio : 1.0f;
}

int VedIdovWeapons::volleyPower(int atkNum, int projectileId) {
    int extra = projectileId == 0 ? M::extraBullet1Power : 0;
    // Extra power is scaled too: ratio 1.5, atkNum 2 and extra 1 give floor(4.5) = 4.
    return static_cast<int>(std::floor(atkRatio() * static_cast<float>(atkNum + extra)));
}

float VedIdovWeapons::interval(int id, int rateLevel) {
    const auto* row = levelRow(id);
    const auto* rate = RunTables::clampedRow(db::get_challenge_mao_shan_bullet_rate_db_map(), rateLevel);
    // A missing row counts as factor 1.
    return (row ? row->rate : 1.0f) * (rate ? rate->rate : 1.0f);
}

float VedIdovWeapons::range(int id, int rangeLevel) {
    const auto* row = levelRow(id);
    const auto* r = RunTables::clampedRow(db::get_challenge_mao_shan_bullet_range_db_map(), rangeLevel);
    return (row ? row->range : 1.0f) * (r ? r->range : 1.0f);
}
