/*
 * Takes a pillar from set-up to its break. start() sets it up from the stage's row and finds the
 * hero, doHurt() lowers the hp, and the hit that empties it hides the pillar, pays the hero and
 * shows the burst. The hero is a weak reference, so a pillar without one still breaks but pays
 * nobody.
 */
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"

#include "engine/scene/Scene.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/HurtNumber.h"
#include "modes/shared/RunFeedback.h"

using engine::SceneObject;
using Mgr = mgrChallengeEasterEggGame;

void GameObstacleHitChallengeEasterEgg::start() {
    const auto* stage = db::get_challenge_easter_egg_stage_db(Mgr::curStageId);
    setUpPillar(stage ? stage->hitInitAddScore : 0);
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_GAME_OVER, this,
                                     [this](const std::any&) { object()->setActive(false); });
    if (SceneObject* p = engine::Scene::instance().find("player"))
        playerRef.reset(p->getComponent<GamePlayerChallengeEasterEgg>());
    refreshText();
}

void GameObstacleHitChallengeEasterEgg::onDestroy() {
    if (tweenRotate) tweenRotate->kill(false);
    tweenRotate.reset();
    HitPillar::onDestroy();
}

void GameObstacleHitChallengeEasterEgg::onOrnamentLoaded() {
    // Queued with the pillar by its own type: the normal game screen, the one listener, takes only its
    // own pillars.
    KVEventDispatcher::DispatchEvent(MSG::MSG_OBSTACLEHIT_LOADED,
                                     engine::WeakRef<GameObstacleHitChallengeEasterEgg>(this));
}

// A bullet without a row borrows the effect of bullet 1; the path is empty only if that row is
// missing too or names none.
std::string GameObstacleHitChallengeEasterEgg::hitEffectPath(bool superGun) {
    const auto* row = db::get_challenge_easter_egg_bullet_db(superGun ? 4 : Mgr::bulletId);
    if (!row) row = db::get_challenge_easter_egg_bullet_db(1);
    if (!row) return {};
    return Mgr::ballStage() ? row->tamoHitEffPrefab : row->hitEffPrefab;
}

void GameObstacleHitChallengeEasterEgg::doHurt(int hurt, const glm::vec3& p, GameBullet* bullet) {
    // Hits can still arrive after the break; without this check each would pay deadAddPower again.
    if (hp_ <= 0) return;
    setHp(hp_ - hurt);
    // The throttle limits only the effects, the number and the sound. The hp is already lowered,
    // so hits in between count in full.
    if (hitEffectDue()) {
        GamePlayerChallengeEasterEgg* hero = playerRef.get();
        showEffect(hitEffectPath(hero && hero->bSuperGun), p + glm::vec3(0, 1.5f, 0), 0, 0.5f);
        showHurtNumber(hurt);
        if (bullet) {
            bullet->playDeadParticle();
            if (!Mgr::weaponStage()) RunFeedback::playSound("10012");
        }
    }
    // The break needs exactly 0: with 3 hp left, a hit of 10 asks for -7, so this relies on
    // setHp() stopping at 0.
    if (hp_ == 0) {
        hideSoon();
        if (GamePlayerChallengeEasterEgg* hero = playerRef.get())
            hero->addPower(deadAddPower, object()->position());
        showBurst();
        RunFeedback::playSound("10010");
        return;
    }
    playHitPulse();
}

void GameObstacleHitChallengeEasterEgg::showHurtNumber(int hurt) {
    HurtNumber::show(object()->parent(), object()->position(), hurt, this);
}
