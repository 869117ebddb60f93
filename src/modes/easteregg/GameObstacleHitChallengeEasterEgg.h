#pragma once
// A pillar of a bonus stage: the shared HitPillar (ornament, pile, number, contacts, node timing,
// throttles, borrowed effects) with the bonus stages' hit effect (challenge_easter_egg_bullet_db, the
// ball's on stage "2"), the floating damage numbers, "10012" only off the weapon stage, and a break
// that pays power only. It hides at the stage's game over.
#include <memory>

#include "engine/tween/Tween.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/shared/HitPillar.h"

class GameObstacleHitChallengeEasterEgg : public HitPillar {
  public:
    engine::WeakRef<GamePlayerChallengeEasterEgg> playerRef;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override { touchedBy<GamePlayerChallengeEasterEgg>(other); }
    void doHurt(int hurt, const glm::vec3& p, GameBullet* bullet) override;
    void onDestroy() override;
    // Does nothing; the pillar never turns when hit.
    void hitTurn() {}
    // The hit effect of the bullet in use on this stage.
    static std::string hitEffectPath(bool superGun);

  protected:
    void onOrnamentLoaded() override;

  private:
    void showHurtNumber(int hurt);
    // Killed with the pillar; nothing starts it.
    std::shared_ptr<engine::Tween> tweenRotate;
};
