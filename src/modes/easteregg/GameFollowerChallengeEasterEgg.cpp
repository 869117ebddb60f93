/*
 * Answers the shared squad follower's questions from the bonus stages' tables and the manager's
 * run state. The hero's gun uses the same interval, range and dandao functions, so a change here
 * affects both.
 */
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"

#include "framework/data/db.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/RunTables.h"

using Mgr = mgrChallengeEasterEggGame;

const RunState& EasterEggFollowerPolicy::runState() { return Mgr::runState(); }

int EasterEggFollowerPolicy::startBulletId(bool superGun) { return superGun ? 4 : Mgr::bulletId; }

std::string EasterEggFollowerPolicy::bulletPrefab(int id) {
    const auto* row = db::get_challenge_easter_egg_bullet_db(id);
    return row ? row->prefab : std::string();
}

float EasterEggFollowerPolicy::interval(int rateLevel) { return RunTables::shootInterval(rateLevel); }

float EasterEggFollowerPolicy::range(int rangeLevel) { return RunTables::shootRange(rangeLevel); }

// The lookup goes by the power gained over the base: 30 above base power passes 30, whatever the
// base is.
int EasterEggFollowerPolicy::dandaoIdx(int power) {
    const auto* stage = db::get_challenge_easter_egg_stage_db(Mgr::curStageId);
    return RunTables::dandaoIdx(stage ? stage->gunDbId : std::string(), power - RunTables::basePower());
}

std::string EasterEggFollowerPolicy::bonusStageId() { return mgrChallengeEasterEggGame::curStageId; }
