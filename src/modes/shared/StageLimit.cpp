/*
 * Chooses between a stage's normal and variant rows, and turns coins into flight time.
 */
#include "modes/shared/StageLimit.h"

#include <algorithm>

#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "modes/shared/RunUtil.h"

namespace StageLimit {

bool usesVariant(const std::string& stageId) {
    int n = 0;
    if (db::rixa_db::b_stage_b != 1 || !RunUtil::parseInt(stageId, n)) return false;
    const auto& list = db::rixa_db::stage_b_switchs;
    return std::find(list.begin(), list.end(), n) != list.end();
}

int limitScore(const std::string& stageId) {
    // When the variant is on but has no row, the lookup falls through to the normal one.
    if (usesVariant(stageId))
        if (auto* b = db::get_stage_b_db(stageId)) return b->limitScore;
    auto* row = db::get_stage_db(stageId);
    return row ? row->limitScore : 0;
}

float flightSeconds(int coins, int limit) {
    if (limit <= 0) return 4.5f;
    // Dividing as doubles keeps the fraction: 30 coins of 120 give 0.25, so 1.125 s.
    double q = std::min(static_cast<double>(coins) / static_cast<double>(limit), 1.0);
    return static_cast<float>(std::max(q, 0.0) * 4.5);
}

}  // namespace StageLimit
