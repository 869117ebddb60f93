/*
 * Applies a gate's effect to the challenge hero: the gate is marked as used, the run state or the
 * hero is changed, and an effect or sound answers. Attack, range and rate gates set bHited and
 * hide themselves here, while the others go through useUp first. Levels and points are kept in
 * mgrChallengeGame; coins, hit points and power go to the hero.
 */
#include "modes/challenge/ChallengeGates.h"

#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunFeedback.h"

namespace {

void toast(const std::string& skillName) {
    if (!skillName.empty()) RunFeedback::alertText(skillName);
}

// The addPower of the role level reached.
int rolePower() {
    // The table is keyed by the level as text. A level without a row gives 0, so the gate still
    // acts but adds no power.
    const auto* row = db::get_challenge_role_level_up_db(std::to_string(mgrChallengeGame::roleLevel));
    return row ? row->addPower : 0;
}

}  // namespace

void GamePropAtkChallenge::act(GamePlayerChallenge& hero) {
    bHited = true;
    mgrChallengeGame::addRoleAtkLevel(bAdd ? deltaLevel : -deltaLevel);
    if (bAdd) hero.playAddEffect(6);
    object()->setActive(false);
    toast(skillName);
}

// Changes the caller's own counter through the reference. With bWrongWay set, a bAdd gate (true !=
// true is false) lowers the level by one and a reducing gate raises it.
void GamePropLevelChallenge::levelGate(GamePlayerChallenge& hero, int& level, int addEff, int reduceEff) {
    bHited = true;
    // The wrong way swaps what the colours mean.
    bool up = bAdd != mgrChallengeGame::bWrongWay;
    if (up) {
        ++level;
        hero.playAddEffect(addEff);
    } else {
        --level;
        hero.playReduceEffect(reduceEff);
    }
    object()->setActive(false);
    toast(skillName);
}

void GamePropCoinChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    hero.addCoin(addCoin, object()->position());
    RunFeedback::playSound("10010");
}

void GamePropHpAddChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    hero.addHpNum(deltaHp);
    hero.playAddEffect(4);
}

void GamePropPowerAddChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    // Without an item store nothing is given, yet the gate is used up and the effect still plays.
    if (mItem::Inst) mItem::Inst->addItem("12", 1, -1);
    hero.playAddEffect(5);
}

void GameRoleLevelChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    // The points go in before rolePower reads the role level, so a level reached through them
    // already counts.
    mgrChallengeGame::addRoleLevelPoint(levelPoint, nullptr, false);
    hero.playAddEffect(7);
    hero.addPower(rolePower(), object()->position());
}

void GamePropJinXianChallenge::testUpdate(bool bVisible) {
    GatePropChallenge::testUpdate(bVisible && mgrChallengeGame::bRightWay);
}

void GamePropJinXianChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    KVEventDispatcher::DispatchEvent(MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE);
    mgrChallengeGame::addRoleLevelPoint(levelPoint, nullptr, true);
    hero.playAddEffect(8);
    hero.addPower(rolePower(), object()->position());
}
