// The arena hero's weapon numbers (its policy of the weapon system) and a piece taken off.
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

#include <cmath>

#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/VedIdovWeapons.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using M = mgrChallengeVedIdovGame;
using Row = db::challenge_bullet_level_db;
using Ball = GameObstacleHitChallengeVedIdov;

namespace {

// Rounds down, not toward zero: 1.25 times 10 gives 12, and 1.25 times -10 gives -13.
int floorTimes(float h, int v) { return static_cast<int>(std::floor(h * static_cast<float>(v))); }

}  // namespace

// ---- the arena's weapon numbers

using P = ArenaHeroPolicy;

int P::level(int w) { return M::getBulletLevel(w); }

void P::lower(int w) { M::reduceBulletLevel(w); }

const Row* P::levelRow(int w) { return VedIdovWeapons::levelRow(w); }

float P::interval(int w, int rateLevel) { return VedIdovWeapons::interval(w, rateLevel); }

float P::range(int w, int rangeLevel) { return VedIdovWeapons::range(w, rangeLevel); }

int P::baseWeapon() { return M::bulletId; }

int P::reward() { return M::rewardBulletNum; }

bool P::paused() { return M::bPause; }

void P::holdPause() { M::holdPause(); }

void P::releasePause() { M::releasePause(); }

// All three must hold. VedIdovEntry::leave clears bRunNodeLoaded, so ghosts stop with the stage
// even if bStart is still set.
bool P::ghostsMayRun() { return M::bStart && !M::bPause && M::bRunNodeLoaded; }

int P::volleyPower(int atkNum, int bulletId) { return VedIdovWeapons::volleyPower(atkNum, bulletId); }

// The arena uses the hero's bullet number as it is, with no cap.
int P::volleyCount(int bulletNum) { return bulletNum; }

// The weapon number is ignored, so each weapon's area damage follows the same two factors. Each
// step rounds down by itself: 5 attack at a ratio of 1.5 gives 7, and a hat factor of 1.5 makes
// that 10, where a single rounding would give 11.
int P::areaHurt(int, int atkNum) {
    int base = static_cast<int>(std::floor(VedIdovWeapons::atkRatio() * static_cast<float>(atkNum)));
    return floorTimes(ChallengeWeapons::hatFactor(), base);
}

// The row plays no part, and the 6 only names the weapon, since areaHurt does not read it.
int P::orbPower(const Row&, int atkNum) { return areaHurt(6, atkNum); }

// A single piece turns 45 degrees to a random side. With more, all turn +45 except the last at
// -45, so 3 gives 45, 45, -45; with 0 the list is empty.
std::vector<float> P::popTurns(int n) {
    bool plus = Tools::randomEnable(50);
    std::vector<float> turns;
    for (int k = 0; k < n; ++k) turns.push_back(n == 1 ? (plus ? 45.0f : -45.0f) : (k == n - 1 ? -45.0f : 45.0f));
    return turns;
}

// Zero hit points already count as dead; the ball must not be null.
bool P::alive(Ball* e) { return e->hp() > 0; }

// ---- unequip

void GamePlayerChallengeVedIdov::onUnequip(const EquipLevel& piece) {
    if (const auto* e = db::get_challenge_equip_db(std::to_string(piece.equipId))) {
        dropPiece(*e);
        // The arena never applied the rate bonus of a piece: the table takes it off all the same.
        if ((e->type == 2 || e->type == 6) && e->addShootRateLevel > 0) bulletRateLevel -= e->addShootRateLevel;
    }
    // Runs even when the piece has no row, and comes last so that it works from what the removal
    // left behind.
    resetNumbers();
}
