/*
 * Resolves which stage a challenge run plays and gathers its settings into one value. The current
 * id comes from the run manager's static state, byId copies the base row or its variant into the
 * result, and hpRatio then reads that copy. Nothing is cached, so every call to current() looks
 * the rows up again.
 */
#include "modes/challenge/ChallengeStage.h"

#include <algorithm>

#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunUtil.h"

std::string ChallengeStage::currentId() {
    if (mgrChallengeGame::bEasterEgg && mgrChallengeGame::curEasterEggStageId > 1000)
        return std::to_string(mgrChallengeGame::curEasterEggStageId);
    return mgrChallengeGame::curStageId;
}

ChallengeStage ChallengeStage::current() { return byId(currentId()); }

ChallengeStage ChallengeStage::byId(const std::string& id) {
    ChallengeStage s;
    s.id = id;
    const auto* base = db::get_challenge_stage_db(id);
    // An unknown id comes back with found false and default settings, which leaves the caller to
    // test found.
    if (!base) return s;
    s.found = true;
    s.bEasterEgg = base->bEasterEgg;
    int n = 0;
    const auto& list = db::rixa_db::challenge_stage_b_switchs;
    bool variant = !base->bEasterEgg && db::rixa_db::b_challenge_stage_b == 1 && RunUtil::parseInt(id, n) &&
                   std::find(list.begin(), list.end(), n) != list.end();
    if (variant) {
        // A listed stage without a variant row falls through to the base row's values, so the
        // switch list may name stages the variant table lacks.
        if (const auto* b = db::get_challenge_stage_b_db(id)) {
            s.smallRunNodeName = b->smallRunNodeName;
            s.prefabPreName = b->prefabPreName;
            s.obstacleHpRatioArr = b->obstacleHpRatioArr;
            s.smallStagePointEventId = b->smallStagePointEventId;
            return s;
        }
    }
    s.smallRunNodeName = base->smallRunNodeName;
    s.prefabPreName = base->prefabPreName;
    s.obstacleHpRatioArr = base->obstacleHpRatioArr;
    s.smallStagePointEventId = base->smallStagePointEventId;
    return s;
}

float ChallengeStage::hpRatio(int pos) const {
    // A short list leaves the later segments' enemies as they are.
    if (pos < 1 || pos > static_cast<int>(obstacleHpRatioArr.size())) return 1.0f;
    return obstacleHpRatioArr[static_cast<size_t>(pos - 1)];
}
