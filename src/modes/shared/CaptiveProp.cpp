/*
 * Turns hits on a captive into a filling bar and a series of looks. start() sets the hit points
 * and requests the smoke and the model, whose callbacks hold weak references because they may run
 * after the captive is gone. Each hit lowers hp_, and its share of initHp selects a state. Only a
 * change of state reaches the colours, effects and subclass hooks, so start() has to run before
 * the first hit.
 */
#include "modes/shared/CaptiveProp.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "framework/data/db.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

namespace {
const glm::vec4 kBlue{0.23f, 0.53f, 1, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kMagenta{1, 0, 1, 1};
}  // namespace

// Returns the first index whose threshold the remaining share exceeds. With init 100, 71 hp gives
// 0, 70 gives 1, 50 gives 2, 49 gives 3, 10 gives 4 and 0 gives 5. State 2 covers only the narrow
// band above 0.49 up to 0.5.
int CaptiveProp::stateFor(int hp, int init) {
    static const float percents[5] = {0.7f, 0.5f, 0.49f, 0.1f, 0.0f};
    // A non-positive init counts as an empty share and so yields state 5.
    float x = init > 0 ? static_cast<float>(hp) / static_cast<float>(init) : 0.f;
    for (int i = 0; i < 5; ++i)
        if (x > percents[i]) return i;
    return 5;
}

void CaptiveProp::setBarColor(const glm::vec4& c) {
    SceneObject* fill = transBloodSlider.get();
    if (!fill) return;
    if (auto* r = fill->getComponentInChildren<engine::MeshRenderer>(true)) r->material().color = c;
}

void CaptiveProp::start() {
    // A captive needs hit points to be freed at all.
    if (initHp <= 0) {
        engine::Log::warn(engine::str("captive: initHp ", initHp, " raised to 1"));
        initHp = 1;
    }
    hp_ = initHp;
    // The bar shows damage taken, not health left, so it starts at zero width.
    if (SceneObject* fill = transBloodSlider.get()) fill->setLocalScale(glm::vec3(0, 1, 1));
    setBarColor(kBlue);
    engine::WeakRef<CaptiveProp> self(this);
    RunAssets::loadAndCreate(
        kSmoke, 0, this,
        [self]() -> SceneObject* {
            CaptiveProp* w = self.get();
            // Smoke belongs to state 0, so no parent is offered once a hit has moved the captive
            // on.
            return w && w->curState_ == 0 ? w->object() : nullptr;
        },
        [self](SceneObject* smoke) {
            if (CaptiveProp* w = self.get(); w && smoke) w->particleSmoke_.reset(smoke);
        });
    const db::help_npc_db* row = db::get_help_npc_db(helpNpcId);
    if (!row || row->rolePath.empty()) return;
    RunAssets::loadAndCreate(
        row->rolePath, 0, this, [self]() { return self ? self->personRoot.get() : nullptr; },
        [self](SceneObject* model) {
            CaptiveProp* w = self.get();
            if (!w || !model) return;
            w->model_.reset(model);
            w->onModelMade(model);
            if (!RunUtil::playAnim(model, "down")) engine::Log::info("----------------NoAnimator");
        });
}

void CaptiveProp::doHurt(int hurtNum, const glm::vec3&, GameBullet* bullet) {
    // Clamping at zero keeps the bar from growing past full width on an overkill hit.
    hp_ = std::max(hp_ - hurtNum, 0);
    // Relies on start() having raised initHp to at least 1. With initHp 100 and 75 hp left, the
    // bar is 0.25 wide.
    if (SceneObject* fill = transBloodSlider.get())
        fill->setLocalScale(glm::vec3(static_cast<float>(initHp - hp_) / static_cast<float>(initHp), 1, 1));
    if (bullet && RunUtil::throttle(lastPlayHitParticleTime_, 0.3f)) {
        bullet->playDeadParticle();
        RunFeedback::playSound("10012");
    }
    if (RunUtil::throttle(lastPlayHitScaleTime_, 0.1f)) {
        // The running pulse is dropped and the scale reset to 1, so that quick hits don't start a
        // new pulse from an enlarged size.
        if (hurtScale_) hurtScale_->kill(false);
        if (SceneObject* root = personRoot.get()) {
            root->setLocalScale(glm::vec3(1));
            hurtScale_ = engine::SceneTweens::pulseScale(root, 1.05f, 0.05f);
        }
        SceneObject* blood = nodeBlood.get();
        if (blood && blood->activeInHierarchy()) {
            if (hurtScale1_) hurtScale1_->kill(false);
            blood->setLocalScale(glm::vec3(1));
            auto seq = engine::Tweens::sequence();
            seq->append(engine::SceneTweens::scaleAxis(blood, 0, 1.05f, 0.05f));
            seq->append(engine::SceneTweens::scaleAxis(blood, 0, 1, 0.05f));
            seq->setTarget(blood);
            hurtScale1_ = seq;
        }
    }
    // A strong hit can skip states: from 80 to 30 of 100 goes straight from 0 to 3, and the cases
    // for 1 and 2 don't run. Further hits at zero hp stay in state 5 and return here, so they
    // don't free her again.
    int s = getState();
    if (s == curState_) return;
    adaptEffect(s);
    // Set before the switch, so the hooks already see the new state through curState().
    curState_ = s;
    glm::vec3 p = object()->position();
    switch (s) {
        case 1:
            setBarColor(kGreen);
            break;
        case 2:
            setBarColor(kMagenta);
            EffectPool::showAt("Assets/Artist/effect/prefab/fx_word_xxn.prefab", 1.5f, glm::vec3(p.x, 1.7f, p.z),
                               1.5f);
            RunUtil::playAnim(model_.get(), "up", 0.1f);
            break;
        case 4:
            onRunning();
            break;
        case 5:
            onFreed(p);
            break;
        default:
            break;
    }
    if (SceneObject* smoke = particleSmoke_.get()) smoke->destroyImmediate();
    RunFeedback::playSound("10023");
}

void CaptiveProp::playFreedEffects(const glm::vec3& p) {
    if (const db::help_npc_db* row = db::get_help_npc_db(helpNpcId)) {
        RunFeedback::playSound(row->fullProgressSoundId);
        if (!row->successEffectPath.empty())
            EffectPool::showAt(row->successEffectPath, 1.5f, glm::vec3(p.x, 2.5f, p.z), 1.5f);
    }
    EffectPool::showAt(kCleanEffect, 1.5f, p, 1);
}

void CaptiveProp::adaptEffect(int state) {
    SceneObject* root = effectRoot.get();
    if (!root) return;
    // Child i stays active while i is not below the state: state 2 hides children 0 and 1.
    for (int i = 0; i < root->childCount(); ++i) root->child(i)->setActive(i >= state);
}

void CaptiveProp::doWallCollide() {
    if (SceneObject* b = nodeBlood.get()) b->setActive(false);
}
