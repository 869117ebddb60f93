/*
 * Puts one bonus stage in place at a time and takes it away again. enter() finds the table row and
 * loads its template in the background; the callback replaces the old copy, finds the hero,
 * refills the props and starts two timers, one sweeping props by the hero's position and one
 * setting bStart after a delay. One static State holds all of this, and its generation number
 * tells late callbacks that another enter() or leave() has overtaken them.
 */
#include "modes/easteregg/BonusStageScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/res/TemplateAsset.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/easteregg/EasterEggGates.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/PropActivation.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunSky.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/StageContent.h"

using engine::SceneObject;
using Mgr = mgrChallengeEasterEggGame;

namespace {

struct State {
    // Weak references, because the scene owns these objects and they may be destroyed while State
    // still exists.
    engine::WeakRef<SceneObject> stage;
    engine::WeakRef<GamePlayerChallengeEasterEgg> hero;
    std::unique_ptr<PropActivation> props;
    std::shared_ptr<Timer> sweepTimer, startTimer;
    int generation = 0;
};
State& st() {
    static State s;
    return s;
}

// The kinds the sweep shows and hides: the range, rate and level gates and the pillars; the two
// bullet gates keep the template's visibility.
std::unique_ptr<PropActivation> makeProps() {
    auto p = std::make_unique<PropActivation>();
    p->addKind<GamePropBulletRangeChallengeEasterEgg>();
    p->addKind<GamePropBulletRateChallengeEasterEgg>();
    p->addKind<GameRoleLevelChallengeEasterEgg>();
    p->addKind<GameObstacleHitChallengeEasterEgg>();
    return p;
}

void stopTimers() {
    auto& s = st();
    if (s.sweepTimer) s.sweepTimer->stop();
    if (s.startTimer) s.startTimer->stop();
    s.sweepTimer.reset();
    s.startTimer.reset();
}

// Searches by the row's stageId field rather than by the map key; gives nullptr when no row
// matches or the table is not loaded.
const db::challenge_easter_egg_stage_db* rowOf(int stageId) {
    if (auto* map = db::get_challenge_easter_egg_stage_db_map())
        for (const auto& [key, row] : *map)
            if (row.stageId == std::to_string(stageId)) return &row;
    return nullptr;
}

}  // namespace

SceneObject* BonusStageScene::stage() { return st().stage.get(); }
GamePlayerChallengeEasterEgg* BonusStageScene::hero() { return st().hero.get(); }

void BonusStageScene::leave() {
    auto& s = st();
    // Raised so that a template still loading finds itself outdated when it arrives and does not
    // build a stage after the player has left.
    ++s.generation;
    stopTimers();
    if (s.props) s.props->clear();
    if (SceneObject* old = s.stage.get()) {
        engine::Tweens::kill(old);
        old->destroyImmediate();
    }
    s.stage = {};
    s.hero = {};
}

bool BonusStageScene::enter(int stageId, std::function<void(bool)> cb) {
    const auto* row = rowOf(stageId);
    if (!row || row->prefab.empty()) {
        engine::Log::error(engine::str("BonusStageScene: no bonus stage ", stageId));
        return false;
    }
    auto& s = st();
    // The old copy is only hidden here; it is destroyed when the new template arrives.
    if (SceneObject* old = s.stage.get()) old->setActive(false);
    stopTimers();
    // A stage never starts before its own template stands.
    Mgr::bStart = false;
    Mgr::curStageId = std::to_string(stageId);
    Mgr::curShowStageId = stageId;
    // Example: enter for stage 1 takes generation 1, then enter for stage 2 takes 2. When the
    // first template arrives it compares 1 with 2 and returns, without calling its cb.
    int gen = ++s.generation;
    std::string prefab = row->prefab, variant = row->variantPath;
    int skyId = row->skyId;
    RunAssets::loadTemplate(prefab, 20, nullptr, [gen, prefab, variant, skyId, cb](RunAssets::TemplatePtr t) {
        auto& s2 = st();
        if (gen != s2.generation) return;
        if (s2.props) s2.props->clear();
        if (SceneObject* old = s2.stage.get()) {
            engine::Tweens::kill(old);
            old->destroyImmediate();
        }
        // Clears this hero's bullet pools, indexes 0 to 99 with either flag, before the new copy
        // is built, so that pooled bullets do not carry over between stages.
        for (int i = 0; i <= 99; ++i) {
            ScenePool::clear(GameBullet::poolKey(GamePlayerChallengeEasterEgg::kPoolFamily, false, i));
            ScenePool::clear(GameBullet::poolKey(GamePlayerChallengeEasterEgg::kPoolFamily, true, i));
        }
        SceneObject* root = t ? RunAssets::instantiate(t, nullptr) : nullptr;
        s2.stage = engine::WeakRef<SceneObject>(root);
        if (!root) {
            engine::Log::error("BonusStageScene: the stage template " + prefab + " did not load");
            // enter() returning true means only that loading was begun; failures found from here
            // on reach the caller through cb(false).
            if (cb) cb(false);
            return;
        }
        // A copy with nothing in it would never start.
        if (std::string fault = StageContent::templateFault(root, prefab); !fault.empty()) {
            root->destroyImmediate();
            s2.stage = {};
            StageContent::refuse("BonusStageScene", "bonus stage " + Mgr::curStageId + ": " + fault);
            if (cb) cb(false);
            return;
        }
        if (SceneObject* p = root->findDescendant("player"))
            s2.hero = engine::WeakRef<GamePlayerChallengeEasterEgg>(p->getComponent<GamePlayerChallengeEasterEgg>());
        // Made once and kept; each new stage only refills it from its own root.
        if (!s2.props) s2.props = makeProps();
        s2.props->refill(root);
        // The empty callback drops the result: this only requests the variant early, and the stage
        // does not wait for it.
        if (!variant.empty())
            mgrDownload::loadRes<engine::TemplateAsset>(variant, [](std::shared_ptr<engine::TemplateAsset>) {}, 0);
        RunSky::apply(skyId);
        s2.sweepTimer = Timer::callLoop(0.05f, [] { sweep(); });
        // Checks again when the delay ends, so a stage left or replaced meanwhile does not set
        // bStart.
        s2.startTimer = Timer::callLater(kStartDelay, [gen] {
            if (gen == st().generation && st().stage) Mgr::bStart = true;
        });
        if (cb) cb(true);
    });
    return true;
}

void BonusStageScene::sweep() {
    auto& s = st();
    GamePlayerChallengeEasterEgg* h = s.hero.get();
    // Does nothing while the hero is missing, for example when the template has no "player"
    // object.
    if (h && s.props) s.props->walk(h->object()->position().z);
}

void BonusStageScene::resetForTests() {
    auto& s = st();
    // The timers are stopped before the State that holds them is replaced. The stage copy itself
    // is not destroyed here; leave() does that.
    stopTimers();
    s = State();
}
