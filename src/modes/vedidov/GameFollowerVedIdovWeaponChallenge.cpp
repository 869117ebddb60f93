/*
 * Supplies the arena's numbers to the shared squad follower as static functions. They read the
 * run's static state at each call, so a change of main weapon or attack shows in the next value
 * asked for. Interval and range follow the main weapon, M::bulletId, while the bullet fired
 * follows the picked weapon, M::weaponId.
 */
#include "modes/vedidov/GameFollowerVedIdovWeaponChallenge.h"

#include <cmath>

#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/RunState.h"
#include "modes/shared/RunTables.h"
#include "modes/vedidov/VedIdovWeapons.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using M = mgrChallengeVedIdovGame;

namespace {
// Holds no data of its own, so one static instance can serve the whole squad.
class ArenaRunState : public RunState {
  public:
    bool started() const override { return M::bStart; }
    bool paused() const override { return M::bPause; }
};
}  // namespace

const RunState& VedIdovSquadPolicy::runState() {
    static const ArenaRunState state;
    return state;
}

int VedIdovSquadPolicy::startBulletId(bool superGun) { return superGun ? 4 : M::weaponId; }

std::string VedIdovSquadPolicy::bulletPrefab(int id) {
    const auto* row = db::get_challenge_mao_shan_weapon_db(std::to_string(id));
    return row ? row->bulletPrefab : std::string();
}

// Half the main weapon's interval at its level, at this member's rate level.
float VedIdovSquadPolicy::interval(int rateLevel) {
    return VedIdovWeapons::interval(M::bulletId, rateLevel) * 0.5f;
}

float VedIdovSquadPolicy::range(int rangeLevel) { return VedIdovWeapons::range(M::bulletId, rangeLevel); }

// Looks up by the power above the base: power 130 on a base of 100 asks for 30. With no base row
// the full power is used.
int VedIdovSquadPolicy::dandaoIdx(int power) {
    int amount = mItem::Inst ? mItem::Inst->getItemAmount("12") : 1;
    const auto* base = db::get_challenge_bullet_power_db(std::to_string(amount));
    const auto* stage = db::get_challenge_mao_shan_stage_db(M::curStageId);
    return RunTables::dandaoIdx(stage ? stage->gunDbId : std::string(), power - (base ? base->basePower : 0));
}

// The argument is ignored; a main volley power of 25 gives 50.
int VedIdovSquadPolicy::volleyPower(int) { return 2 * VedIdovWeapons::volleyPower(M::getBaseAtkNum(), 0); }

// The super gun and the gun looks read the bonus stage's row, in the arena too.
std::string VedIdovSquadPolicy::bonusStageId() { return mgrChallengeEasterEggGame::curStageId; }
