#include "modes/vedidov/VedIdovWeapons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/data/db.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using M = mgrChallengeVedIdovGame;

namespace {
// The row keyed clamp(level, 1, rows), or the table's last row when the key is absent.
template <class Map>
const typename Map::value_type* clampedRow(const Map* map, int level) {
    if (!map || map->empty()) return nullptr;
    int n = static_cast<int>(map->size());
    level = std::clamp(level, 1, n);
    if (const auto* row = map->get(std::to_string(level))) return row;
    auto it = map->begin();
    std::advance(it, level - 1);
    return &it->second;
}
}  // namespace

const db::challenge_bullet_level_db* VedIdovWeapons::levelRow(int id) {
    const auto* map = db::get_challenge_bullet_level_db_map();
    if (!map) return nullptr;
    const auto* group = map->get(std::to_string(id));
    if (!group || group->size() == 0) return nullptr;
    int last = static_cast<int>(group->size()) - 1;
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
    return static_cast<int>(std::floor(atkRatio() * static_cast<float>(atkNum + extra)));
}

float VedIdovWeapons::interval(int id, int rateLevel) {
    const auto* row = levelRow(id);
    const auto* rate = clampedRow(db::get_challenge_mao_shan_bullet_rate_db_map(), rateLevel);
    return (row ? row->rate : 1.0f) * (rate ? rate->rate : 1.0f);
}

float VedIdovWeapons::range(int id, int rangeLevel) {
    const auto* row = levelRow(id);
    const auto* r = clampedRow(db::get_challenge_mao_shan_bullet_range_db_map(), rangeLevel);
    return (row ? row->range : 1.0f) * (r ? r->range : 1.0f);
}
