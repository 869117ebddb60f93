// The stage host of the challenge main screen: the stage template in the scene, its sky, the
// lobby's boss preview and the prop activation.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "modes/challenge/ChallengeGates.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunSky.h"
#include "modes/shared/RunStageHost.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/StageContent.h"

// Looks the stage up and decides which prefab and boss it shows. An unknown id comes back with a
// null row, so callers must test row before they use anything else. A variant replaces the prefab
// and the boss only; the sky, the variant path and the easter egg flag are still read from the
// stage's own row.
ChallengeStageChoice PanelChallengeMain::chooseStage(const std::string& stageId) {
    ChallengeStageChoice c;
    c.row = db::get_challenge_stage_db(stageId);
    if (!c.row) return c;
    c.prefab = c.row->prefab;
    c.bossId = c.row->bossId;
    // Easter egg stages leave before the switch list is read, so they never take a variant.
    if (c.row->bEasterEgg) return c;
    int n = 0;
    const auto& list = db::rixa_db::challenge_stage_b_switchs;
    // Three things must hold: the switch is 1, the id parses as a whole number, and that number is
    // listed. With a list of 3 and 7, stage "7" goes on to the variant lookup while "8" returns
    // with its own row's prefab.
    if (db::rixa_db::b_challenge_stage_b != 1 || !RunUtil::parseInt(stageId, n) ||
        std::find(list.begin(), list.end(), n) == list.end())
        return c;
    // A listed stage without a variant row plays its own row.
    if (const auto* b = db::get_challenge_stage_b_db(stageId)) {
        c.prefab = b->prefab;
        c.bossId = b->bossId;
        c.variant = true;
    }
    return c;
}

// The props go first because their reset is handed the scene object, which is gone once destroy
// has run.
void PanelChallengeMain::destroyRunScene() {
    itemRefreshReset(true);
    RunStageHost::destroy(runSceneRef);
}

void PanelChallengeMain::destroyVedIdovScene() { RunStageHost::destroy(vedIdovRunSceneRef); }

// Loads the stage's template and swaps it in when it arrives; an enterStageId of 0 means the
// current stage. Until then the old scene stays up. cb runs only after a successful swap, not on a
// missing row, a failed load or a load overtaken by a newer one.
void PanelChallengeMain::enterStage(std::function<void()> cb, int enterStageId) {
    std::string id = enterStageId != 0 ? std::to_string(enterStageId) : mgrChallengeGame::curStageId;
    ChallengeStageChoice c = chooseStage(id);
    if (!c.row || c.prefab.empty()) {
        engine::Log::error("PanelChallengeMain.enterStage: no stage template for " + id);
        return;
    }
    mgrChallengeGame::setBonusStage(c.row->bEasterEgg);
    std::string variant = c.row->variantPath;
    int skyId = c.row->skyId;
    // Each call takes a new number, and the load's answer is dropped unless its number is still
    // the latest. If calls 4 and 5 overlap, the answer to 4 finds stageLoad_ at 5 and returns,
    // whichever arrives first.
    int load = ++stageLoad_;
    // While this is set, doStartGame refuses to start. The answer to the latest load clears it,
    // even when that load failed.
    loadingStageId = id;
    engine::WeakRef<PanelChallengeMain> self(this);
    RunAssets::loadTemplate(c.prefab, 0, this, [self, load, id, prefab = c.prefab, variant, skyId, cb](RunAssets::TemplatePtr tpl) {
        PanelChallengeMain* p = self.get();
        if (!p || p->isDisposed() || load != p->stageLoad_) return;
        p->loadingStageId.clear();
        if (!tpl) {
            // The lobby stays usable on what stands.
            engine::Log::error("PanelChallengeMain.enterStage: the stage template " + prefab + " did not load");
            return;
        }
        p->itemRefreshReset(true);
        RunStageHost::hideStartCamera();
        p->destroyRunScene();
        RunStageHost::clearBulletPools(GameBulletChallenge::kPoolFamily);
        // The last run's flag must not start this one before its first segment is in place.
        mgrChallengeGame::awaitRunNode();
        p->runSceneRef = RunAssets::instantiate(tpl, nullptr);
        // Said as the stage stands, as no run can start on it (doStartGame refuses each start); the
        // lobby's other screens stay usable.
        if (std::string fault = StageContent::templateFault(p->runSceneRef.get(), prefab); !fault.empty())
            StageContent::refuse("PanelChallengeMain.enterStage", "stage " + id + ": " + fault);
        // By now runSceneRef points at the new scene, so this reset works on the new props; the
        // earlier one cleared the old ones.
        p->itemRefreshReset(false);
        RunStageHost::warmVariant(variant);
        p->adaptSkyData(skyId);
        p->bPrefabLoaded = true;
        // Remembers which stage really stands, as opposed to the one asked for; the start checks
        // its faults by this id.
        p->loadedStageId = id;
        mgrChallengeGame::setStarted(false);
        if (p->labelStage) p->labelStage->setText(id);
        // Runs last, so the callback already sees the new scene and the loaded flags.
        if (cb) cb();
    });
}

void PanelChallengeMain::adaptSkyData(int skyId) { RunSky::apply(skyId); }

// Shows the selected stage's boss in the lobby. It goes through chooseStage, so a stage with a
// variant previews the variant's boss.
void PanelChallengeMain::loadBoss() {
    int c = curSelectStageId;
    ChallengeStageChoice choice = chooseStage(std::to_string(c));
    if (engine::SceneObject* old = bossModel_.get()) {
        old->setActive(false);
        old->destroyImmediate();
    }
    // Both the reference and the graph's native object are emptied, so neither keeps pointing at
    // the destroyed model.
    bossModel_ = {};
    if (graphBoss) graphBoss->setNativeObject(nullptr);
    const auto* boss = choice.row ? db::get_challenge_hit_item_db(std::to_string(choice.bossId)) : nullptr;
    if (!boss || boss->prefab.empty()) return;
    int load = ++bossLoad_;
    float scale = static_cast<float>(boss->hubBossScale);
    engine::WeakRef<PanelChallengeMain> self(this);
    RunAssets::loadTemplate(boss->prefab, 0, this, [self, load, c, scale](RunAssets::TemplatePtr tpl) {
        PanelChallengeMain* p = self.get();
        // Only the last choice's boss shows.
        if (!p || p->isDisposed() || !tpl || !p->graphBoss || load != p->bossLoad_) return;
        engine::SceneObject* model = RunAssets::instantiate(tpl, nullptr);
        if (!model) return;
        int ui = engine::Layers::nameToLayer("UI");
        // visit hands out const objects, hence the cast to move each one to the UI layer.
        model->visit(true, [ui](const engine::SceneObject& o) {
            const_cast<engine::SceneObject&>(o).setLayer(ui);
            return true;
        });
        // Half the width and height centres the model in its holder: a 400 by 600 holder gives x
        // 200 and y 300.
        model->setLocalPosition(glm::vec3(p->graphBoss->width() / 2, p->graphBoss->height() / 2, -500));
        model->setLocalScale(glm::vec3(scale));
        // The boss's name plate stays out of the preview.
        for (const char* plate : {"nameObject", "levelNameParent"})
            if (engine::SceneObject* name = model->findDescendant(plate)) name->setLocalScale(glm::vec3(0));
        if (p->comBoss) p->comBoss->setScale(-1, 1);
        p->graphBoss->setNativeObject(model);
        p->bossModel_ = engine::WeakRef<engine::SceneObject>(model);
        // If the selection has moved on since this load began, the model is attached but stays
        // hidden.
        p->graphBoss->setVisible(p->curSelectStageId == c);
    });
}

// Callers pass true before a scene goes away and false once the new one is in runSceneRef.
void PanelChallengeMain::itemRefreshReset(bool bOnlyClear) { props.reset(runSceneRef.get(), bOnlyClear, playerScript); }

void PanelChallengeMain::itemRefreshHandle() { props.walkFrom(playerScript); }
