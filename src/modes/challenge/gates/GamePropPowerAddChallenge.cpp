/*
 * Adds one of item 12, the count mgrChallengeGame::clearAttrValue sets back to 1.
 */
#include "modes/challenge/gates/GamePropPowerAddChallenge.h"

#include "framework/data/mItem.h"

void GamePropPowerAddChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    if (mItem::Inst) mItem::Inst->addItem("12", 1, -1);
    hero.playAddEffect(5);
}
