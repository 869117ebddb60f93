// The challenge run's numbers for the family's weapon system (HeroWeapons).
#include <cmath>

#include "framework/core/Tools.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunState.h"

using P = ChallengeHeroPolicy;
using M = mgrChallengeGame;

namespace {
// Multiplies in float and rounds down, so a factor of 1.25 on 10 gives 12.
int floorTimes(float h, int v) { return static_cast<int>(std::floor(h * static_cast<float>(v))); }
}  // namespace

int P::level(int w) { return M::getBulletLevel(w); }

void P::lower(int w) { M::reduceBulletLevel(w); }

const db::challenge_bullet_level_db* P::levelRow(int w) { return ChallengeWeapons::levelRow(w); }

float P::interval(int w, int rateLevel) { return ChallengeWeapons::interval(w, rateLevel); }

float P::range(int w, int rangeLevel) { return ChallengeWeapons::range(w, rangeLevel); }

int P::baseWeapon() { return M::bulletId; }

int P::reward() { return M::rewardBulletNum; }

bool P::paused() { return M::bPause; }

void P::holdPause() { M::holdPause(); }

void P::releasePause() { M::releasePause(); }

bool P::ghostsMayRun() { return M::runState().canMove() && M::bRunNodeLoaded; }

// The bullet id is ignored: every volley takes its base damage from weapon 1, whatever it fires.
int P::volleyPower(int atkNum, int) { return floorTimes(ChallengeWeapons::hatFactor(), ChallengeWeapons::baseDamage(1, atkNum)); }

int P::volleyCount(int bulletNum) { return bulletNum + ChallengeWeapons::extraVolley(); }

int P::areaHurt(int w, int atkNum) { return floorTimes(ChallengeWeapons::hatFactor(), ChallengeWeapons::baseDamage(w, atkNum)); }

// Rounds down twice, and the order shows in the result. With both ratios 1, atkNum 3 and a row
// power of 2.5, d is floor(7.5) = 7; a hat factor of 1.5 then gives floor(10.5) = 10, where a
// single rounding at the end would give 11.
int P::orbPower(const db::challenge_bullet_level_db& row, int atkNum) {
    int d = static_cast<int>(std::floor(ChallengeWeapons::atkRatio() * static_cast<float>(atkNum) *
                                        ChallengeWeapons::powerRatio() * row.power));
    return floorTimes(ChallengeWeapons::hatFactor(), d);
}

std::vector<float> P::popTurns(int n) {
    // Drawn once per call, so all beams of one volley share the same angle. With n = 3 and 45
    // drawn the turns are 45, 45, -45; a single beam makes a second draw for its side, and n = 0
    // returns an empty list.
    float r = Tools::randomEnable(50) ? 45.0f : 30.0f;
    std::vector<float> turns;
    for (int k = 0; k < n; ++k) turns.push_back(n == 1 ? (Tools::randomEnable(50) ? r : -r) : (k == n - 1 ? -r : r));
    return turns;
}

// The pointer is used unchecked, so callers must resolve their weak references and drop null ones
// first.
bool P::alive(GameObstacleHitChallenge* e) { return e->isAlive(); }
