#pragma once
// A follower of the bonus-stage hero: the shared squad follower with the bonus stages' bullets (the
// "BulletEasterEgg" pools, challenge_easter_egg_bullet_db), the normal gun tables and the bonus
// manager's run state. It fires with the hero's power as it changes; rate, range and count are its own.
#include <string>

#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/shared/SquadFollower.h"

class RunState;

struct EasterEggFollowerPolicy {
    using Hero = GamePlayerChallengeEasterEgg;
    static constexpr const char* kPoolFamily = GamePlayerChallengeEasterEgg::kPoolFamily;
    static constexpr const char* kBulletChanged = "MSG_EASTER_EGG_ROLE_BULLET_CHANGED_CHALLENGE";
    static constexpr const char* kPowerChanged = "GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE";
    static constexpr const char* kGameOver = "MSG_EASTER_EGG_GAME_OVER";
    static const RunState& runState();
    static int startBulletId(bool superGun);
    static std::string bulletPrefab(int id);
    static float interval(int rateLevel);
    static float range(int rangeLevel);
    static int dandaoIdx(int power);
    static int volleyPower(int bulletPower) { return bulletPower; }
    static std::string bonusStageId();
};

class GameFollowerChallengeEasterEgg : public SquadFollower<EasterEggFollowerPolicy> {};
