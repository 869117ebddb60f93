/*
 * Picks the stage that follows a win and rolls equipment drops from the challenge tables. Callers
 * keep the run state; nextStageAfterWin changes the caller's shown stage in place. A drop goes
 * from the stage row to a drop group, then to a list of id and weight pairs, and then to one
 * weighted draw.
 */
#include "modes/challenge/ChallengeRunOps.h"

#include <climits>
#include <cmath>

#include "meta/challenge/RecordRead.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/Saturate.h"
#include "modes/shared/RunFeedback.h"

namespace ChallengeRunOps {

namespace {
// Text that does not parse gives 0, and a value outside int is clamped rather than wrapped.
int toInt(const std::string& text) {
    auto n = RecordRead::integer(text);
    return n ? RecordRead::clampInt(*n, INT_MIN, INT_MAX) : 0;
}
}  // namespace

int regularStageCount() {
    auto* map = db::get_challenge_stage_db_map();
    return map ? std::max(0, static_cast<int>(map->size()) - 2) : 0;
}

int nextStageAfterWin(const std::string& curStageId, int& curShowStageId) {
    int won = toInt(curStageId);
    // Only a win of the shown stage moves it on: replaying stage 3 while 7 is shown leaves 7,
    // which is then also the next stage.
    if (won == curShowStageId) curShowStageId = Saturate::toInt(static_cast<int64_t>(won) + 1);
    int next = curShowStageId;
    if (curShowStageId > regularStageCount()) {
        std::vector<int> loops;
        if (auto* map = db::get_challenge_stage_db_map())
            for (const auto& [key, row] : *map)
                if (row.bLoopStage) loops.push_back(toInt(row.id));
        std::sort(loops.begin(), loops.end());
        // Takes back the step past the end: with 20 regular stages, winning 20 gives 21, which
        // returns to 20 while next becomes the lowest loop stage id.
        curShowStageId -= 1;
        next = loops.empty() ? 1 : loops.front();
    }
    return next;
}

void playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                      const std::string& soundId) {
    if (!soundId.empty()) RunFeedback::playSound(soundId);
    EffectPool::showAt(effPath, dur, pos, scale);
}

void addUnique(std::vector<int>& list, int id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

std::vector<std::pair<int, int>> dropWeights(const std::string& stageId, int bossType) {
    std::vector<std::pair<int, int>> out;
    const auto* stage = db::get_challenge_stage_db(stageId);
    if (!stage) return out;
    int group = bossType == 2 ? stage->smallBossDropId : stage->normalDropId;
    float ratio = 1.0f;
    const EquipLevel* cloth = mgrEquip::getEquippedByTypeId(3);
    // Only a positive ratio on a type 5 piece counts; a weight of 15 at ratio 1.5 is 22.5 and
    // floors to 22.
    if (const auto* row = cloth ? db::get_challenge_equip_db(cloth->equipId) : nullptr)
        if (row->type == 5 && row->addDropRatio > 0) ratio = row->addDropRatio;
    // Rows are read by index until one is missing, so a group's indices must run from 0 without a
    // gap.
    for (long long i = 0;; ++i) {
        const auto* row = db::get_challenge_drop_db(group, i);
        if (!row) break;
        int w = row->weight;
        // The "nothing" row keeps its weight while the pieces grow.
        if (w != 0 && row->equipId != 0) w = static_cast<int>(std::floor(static_cast<float>(w) * ratio));
        out.emplace_back(row->equipId, w);
    }
    return out;
}

int randomDropEquipId(const std::string& stageId, int bossType) {
    auto table = dropWeights(stageId, bossType);
    std::vector<int> weights;
    for (const auto& [id, w] : table) weights.push_back(w);
    // A group without rows, or with no weight, drops nothing.
    int i = Tools::circleRandom(weights);
    if (i < 0 || i >= static_cast<int>(table.size())) return 0;
    return table[static_cast<size_t>(i)].first;
}

}  // namespace ChallengeRunOps
