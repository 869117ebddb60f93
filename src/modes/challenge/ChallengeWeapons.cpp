/*
 * Turns the run's weapon levels, item amounts and equipped pieces into damage, fire interval and
 * range, and builds the shot lists of the special volleys. The figures are worked out afresh on
 * every call from the run manager, the item store and the tables, so a caller that keeps one must
 * ask again when a level, item or piece changes. Missing rows mostly fall back to neutral factors,
 * but a missing weapon row gives zero damage and zero range.
 */
#include "modes/challenge/ChallengeWeapons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunTables.h"

namespace {

// Without an item store every amount is 0, which means no blessings and bullet power level 0.
int itemAmount(const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; }

// The blessings in force of a type that multiply (bRate), as factors of addCount percent.
float blessFactor(int addType, float sign) {
    float f = 1;
    // The amount of item "40" says how many blessings are in force: rows 1 up to that amount, at
    // most 10.
    int n = std::min(itemAmount("40"), 10);
    for (int i = 1; i <= n; ++i) {
        const auto* row = db::get_challenge_bless_db(i);
        if (!row || row->addType != addType || !row->bRate) continue;
        // Factors compound instead of adding up: with sign -1, rows of 10 and 20 give 0.9 x 0.8 =
        // 0.72, not 0.7.
        f *= 1.0f + sign * static_cast<float>(row->addCount) / 100.0f;
    }
    return f;
}

}  // namespace

const db::challenge_bullet_level_db* ChallengeWeapons::levelRow(int id) {
    const auto* map = db::get_challenge_bullet_level_db_map();
    if (!map) return nullptr;
    const auto* group = map->get(std::to_string(id));
    if (!group || group->size() == 0) return nullptr;
    int last = static_cast<int>(group->size()) - 1;
    // A group of 5 rows covers levels 0 to 4, so a run level of 7 reads row 4.
    int level = std::clamp(mgrChallengeGame::getBulletLevel(id), 0, last);
    return db::get_challenge_bullet_level_db(std::to_string(id), level);
}

float ChallengeWeapons::atkRatio() {
    const auto* row = db::get_challenge_role_atk_level_db(std::to_string(mgrChallengeGame::roleAtkLevel));
    // The exact key is tried first; a level without its own row goes to the clamped lookup, and
    // with no row at all the ratio is 1.
    if (!row)
        row =
            RunTables::clampedRow(db::get_challenge_role_atk_level_db_map(), mgrChallengeGame::roleAtkLevel);
    return row ? row->baseAtkRatio : 1.0f;
}

float ChallengeWeapons::powerRatio() {
    int level = itemAmount("12");
    const auto* row = db::get_challenge_bullet_power_level_db(std::to_string(level));
    if (!row) row = RunTables::clampedRow(db::get_challenge_bullet_power_level_db_map(), level);
    return row ? row->basePowerRatio : 1.0f;
}

int ChallengeWeapons::baseDamage(int id, int atkNum) {
    const auto* row = levelRow(id);
    float w = row ? row->power : 0.0f;
    // Floored once, after all the factors: 1.5 x 10 x 1.2 x 0.7 = 12.6 gives 12.
    return static_cast<int>(std::floor(atkRatio() * static_cast<float>(atkNum) * powerRatio() * w));
}

float ChallengeWeapons::hatFactor() {
    const EquipLevel* hat = mgrEquip::getEquippedByTypeId(1);
    if (!hat) return 1.0f;
    const auto* e = db::get_challenge_equip_db(std::to_string(hat->equipId));
    if (!e) return 1.0f;
    // Both bonuses are fractions of 1: a base of 0.1 plus 0.02 per level at level 5 gives 1 + 0.1
    // + 0.1 = 1.2.
    return 1.0f + e->baseAttrNum3 + e->upgradeAddAttrNum * static_cast<float>(hat->level);
}

int ChallengeWeapons::extraVolley() {
    const EquipLevel* w = mgrEquip::getEquippedByTypeId(2);
    if (!w) return 0;
    const auto* e = db::get_challenge_equip_db(std::to_string(w->equipId));
    // Only a type 1 piece adds projectiles, and a negative count in its row is taken as 0.
    return e && e->type == 1 ? std::max(e->addBulletNum, 0) : 0;
}

float ChallengeWeapons::bareInterval(int id, int rateLevel) {
    const auto* row = levelRow(id);
    const auto* rate = RunTables::clampedRow(db::get_challenge_bullet_rate_db_map(), rateLevel);
    return (row ? row->rate : 1.0f) * (rate ? rate->rate : 1.0f);
}

float ChallengeWeapons::bareRange(int id, int rangeLevel) {
    const auto* row = levelRow(id);
    const auto* r = RunTables::clampedRow(db::get_challenge_bullet_range_db_map(), rangeLevel);
    return (row ? row->range : 0.0f) * (r ? r->range : 1.0f);
}

const db::challenge_equip_db* ChallengeWeapons::equippedRow(int slot) {
    const EquipLevel* piece = mgrEquip::getEquippedByTypeId(slot);
    return piece ? db::get_challenge_equip_db(std::to_string(piece->equipId)) : nullptr;
}

float ChallengeWeapons::mirrorOffset(int k) {
    if (k == 0) return 0;
    // Slots 1, 2, 3 and 4 give 0.5, -1, 1.5 and -2: odd slots on the positive side, even ones on
    // the negative.
    return (k % 2 == 1) ? 0.5f * static_cast<float>(k) : -0.5f * static_cast<float>(k);
}

std::vector<VolleyShot> ChallengeWeapons::splitShots(int n, bool positive) {
    n = std::min(n, VolleyPattern::kMaxBullets);
    switch (n) {
        case 1:
            return {{positive ? 15.0f : -15.0f, 0, false}};
        case 2:
            return {{-15, 0, false}, {15, 0, false}};
        case 3:
            return {{-15, 0, true}, {0, 0, false}, {15, 0, true}};
        default:
            break;
    }
    std::vector<VolleyShot> shots = VolleyPattern::forCount(n);
    for (VolleyShot& s : shots) s.xOffset = 0;  // the caller shifts them all alike
    return shots;
}

// y sets the spread: two shots with y 60 turn by -60 and 60, while a single shot takes -y. Counts
// other than one to three use the shared pattern and ignore y.
std::vector<VolleyShot> ChallengeWeapons::popShots(int n, float y) {
    n = std::min(n, VolleyPattern::kMaxBullets);
    switch (n) {
        case 1:
            return {{-y, 0, false}};
        case 2:
            return {{-y, 0.2f, false}, {y, -0.2f, false}};
        case 3:
            return {{-y, 0.2f, true}, {0, 0, false}, {y, -0.2f, true}};
        default:
            return VolleyPattern::forCount(n);
    }
}

std::vector<VolleyShot> ChallengeWeapons::swordShots(int n) {
    // The cap also keeps the index inside the delay table below, which has kMaxBullets entries.
    n = std::min(n, VolleyPattern::kMaxBullets);
    switch (n) {
        case 0:
            return {};
        case 1:
            return {{0, 0, false}};
        case 2:
            return {{0, 0.3f, false}, {0, -0.3f, false}};
        case 3:
            return {{0, 0.3f, true}, {0, 0, false}, {0, -0.3f, true}};
        case 4:
            return {{0, 0.6f, true}, {0, 0.3f, false}, {0, -0.3f, false}, {0, -0.6f, true}};
        case 5:
            return {{0, 0.6f, true}, {0, 0.3f, false}, {0, 0, false}, {0, -0.3f, true}, {0, -0.6f, false}};
        default:
            break;
    }
    std::vector<VolleyShot> shots;
    if (n < 0) return shots;
    static const bool delay[VolleyPattern::kMaxBullets] = {true, false, true, false, true,  false,
                                                           true, false, true, false, false, true};
    // Offsets go in pairs, 0.3, 0.3, -0.3, -0.3 and over again, so the fifth and sixth shots are
    // back at 0.3.
    for (int i = 0; i < n; ++i) shots.push_back({0, (i % 4) < 2 ? 0.3f : -0.3f, delay[i]});
    return shots;
}

float ChallengeWeapons::interval(int id, int rateLevel) {
    const auto* row = levelRow(id);
    const auto* rate = RunTables::clampedRow(db::get_challenge_bullet_rate_db_map(), rateLevel);
    float v = (row ? row->rate : 1.0f) * (rate ? rate->rate : 1.0f);
    // The sign is -1 because a blessing shortens the wait between shots: 10 percent turns 0.5 into
    // 0.45.
    return v * blessFactor(BLESS_ADD_TYPE::RATE, -1);
}

float ChallengeWeapons::range(int id, int rangeLevel) {
    const auto* row = levelRow(id);
    const auto* r = RunTables::clampedRow(db::get_challenge_bullet_range_db_map(), rangeLevel);
    float v = (row ? row->range : 0.0f) * (r ? r->range : 1.0f);
    // Here the sign is +1, so a blessing of 10 percent stretches a range of 20 to 22.
    return v * blessFactor(BLESS_ADD_TYPE::RANGE, 1);
}
