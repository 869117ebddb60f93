/*
 * Runs the normal run's hit-point pillar on top of HitPillar. start sets it up from the current
 * stage's row (0 if there is none), subscribes to the loop reset and the game over, and keeps a
 * weak link to the hero. Hits arrive through doHurt, which lowers the points, shows the effects
 * and, at 0, hides the pillar and pays the hero. A loop reset refills the pillars that wait for it
 * and announces them again, as loading the ornament did.
 */
#include "modes/normal/GameObstacleHit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/GamePropNode.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

void GameObstacleHit::start() {
    auto* stage = db::get_stage_db(mgrGame::curStageId);
    setUpPillar(stage ? stage->hitInitAddScore : 0);
    KVEventDispatcher::RegisterEvent(MSG::MSG_LOOP_STAGE_PROP_RESET, this,
                                     [this](const std::any&) { onLoopReset(); });
    KVEventDispatcher::RegisterEvent(MSG::GAME_OVER, this,
                                     [this](const std::any&) { object()->setActive(false); });
    if (SceneObject* p = NormalRun::findPlayerObject()) playerRef.reset(p->getComponent<GamePlayer>());
    refreshText();
}

void GameObstacleHit::onOrnamentLoaded() {
    KVEventDispatcher::DispatchEvent(MSG::MSG_OBSTACLEHIT_LOADED, engine::WeakRef<GameObstacleHit>(this));
}

void GameObstacleHit::onTriggerEnter(engine::Collider& other) { touchedBy<GamePlayer>(other); }

void GameObstacleHit::payHero() {
    GamePlayer* hero = playerRef.get();
    if (!hero) return;
    glm::vec3 p = object()->position();
    hero->addCoin(deadAddCoin, p);
    hero->addPower(deadAddPower, p);
}

void GameObstacleHit::doHurt(int hurt, const glm::vec3& p, GameBullet* bullet) {
    // A broken pillar ignores further hits, so two bullets landing together cannot pay twice.
    if (hp_ <= 0) return;
    setHp(hp_ - hurt);
    if (hitEffectDue()) {
        GamePlayer* hero = playerRef.get();
        const db::bullet_db* row = db::get_bullet_db(hero && hero->bSuperGun ? 4 : mgrGame::bulletId);
        // The super gun's row or a saved id may have no row: the first bullet's effect stands in.
        if (!row) row = db::get_bullet_db(1);
        if (row) showEffect(row->hitEffPrefab, p + glm::vec3(0, 1.5f, 0), 0, 0.5f);
        if (bullet) {
            bullet->playDeadParticle();
            RunFeedback::playSound("10012");
        }
    }
    // Tests for exactly 0 and so relies on setHp stopping there: with 5 points left, a hit of 8
    // has to leave 0, not -3.
    if (hp_ == 0) {
        hideSoon();
        // On a ghost-wall stage only the first pass pays: at loop count 0 the hero is paid, at 1
        // or more the pillar still bursts with its sound but gives nothing.
        if (!(mgrGame::bGhostWallStage && mgrGame::ghostWallLoopCount > 0)) payHero();
        showBurst();
        RunFeedback::playSound("10010");
        return;
    }
    playHitPulse();
}

void GameObstacleHit::onLoopReset() {
    // Only pillars flagged as waiting are refilled; clearing the flag makes a repeated reset do
    // nothing until it is set again.
    if (!bWaitFullHp) return;
    bWaitFullHp = false;
    // Full hit points again; a broken pillar keeps the layout it had at 0 (the setter refreshes only
    // from a value above 0), so its number stands over the empty segments.
    setHp(oriHp_);
    posZ = object()->position().z;
    KVEventDispatcher::DispatchEvent(MSG::MSG_OBSTACLEHIT_LOADED, engine::WeakRef<GameObstacleHit>(this));
    refreshText();
}
