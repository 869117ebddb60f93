#pragma once
// One member of the arena hero's timed weapon squad: the shared squad follower with the arena's
// numbers. It fires from its slot beside the hero, twice the arena attack per bullet, at half the
// main weapon's interval, until the hero removes the squad.
#include <string>

#include "modes/shared/SquadFollower.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

class RunState;

struct VedIdovSquadPolicy {
    using Hero = GamePlayerChallengeVedIdov;
    // Squad bullets have their own pools: filed with the hero's weapons they would come back as the
    // hero's talismans or mirrors.
    static constexpr const char* kPoolFamily = "BulletChallengeSquad";
    static constexpr const char* kBulletChanged = "MSG_ROLE_BULLET_CHANGED";
    static constexpr const char* kPowerChanged = "GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE";
    static constexpr const char* kGameOver = "MSG_EASTER_EGG_GAME_OVER";
    static const RunState& runState();
    static int startBulletId(bool superGun);
    static std::string bulletPrefab(int id);
    static float interval(int rateLevel);
    static float range(int rangeLevel);
    static int dandaoIdx(int power);
    // 2 x floor(ratio x (base attack + extra power of the main shot)).
    static int volleyPower(int bulletPower);
    static std::string bonusStageId();
};

class GameFollowerVedIdovWeaponChallenge : public SquadFollower<VedIdovSquadPolicy> {};
