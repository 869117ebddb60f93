/*
 * Places the selected stage's template in the scene and then flags the run as started. The stage
 * row is read when the panel loads, the template arrives later in a callback, and the placed scene
 * stays in runSceneRef until Dispose destroys it.
 */
#include "meta/challenge/PanelChallengeGame.h"

#include "engine/core/Log.h"
#include "framework/data/db.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunSky.h"
#include "modes/shared/RunStageHost.h"

void PanelChallengeGame::onLoaded() {
    std::string id = mgrChallengeGame::curStageId;
    const auto* row = db::get_challenge_stage_db(id);
    if (!row || row->prefab.empty()) {
        engine::Log::error("PanelChallengeGame: no stage template for " + id);
        return;
    }
    std::string variant = row->variantPath;
    int skyId = row->skyId;
    engine::WeakRef<PanelChallengeGame> self(this);
    RunAssets::loadTemplate(
        row->prefab, 0, this, [self, variant, skyId, prefab = row->prefab](RunAssets::TemplatePtr tpl) {
            PanelChallengeGame* p = self.get();
            // The load may finish after the panel has closed, so nothing in the scene is touched
            // until the weak reference has been checked.
            if (!p || p->isDisposed()) return;
            if (!tpl) {
                engine::Log::error("PanelChallengeGame: the stage template " + prefab + " did not load");
                return;
            }
            RunStageHost::hideStartCamera();
            RunStageHost::destroy(p->runSceneRef);
            RunStageHost::clearBulletPools(GameBulletChallenge::kPoolFamily);
            p->runSceneRef = RunAssets::instantiate(tpl, nullptr);
            RunStageHost::warmVariant(variant);
            RunSky::apply(skyId);
            // Set last, once the scene, bullets and sky are in place; a failed load returns
            // earlier and leaves it untouched.
            mgrChallengeGame::bStart = true;
        });
}

void PanelChallengeGame::Dispose() {
    RunStageHost::destroy(runSceneRef);
    PanelBase::Dispose();
}
