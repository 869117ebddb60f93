/*
 * Uses the pad up and pays the hero its coins from the pad's position, with a sound.
 */
#include "modes/challenge/gates/GamePropCoinChallenge.h"

#include "modes/shared/RunFeedback.h"

void GamePropCoinChallenge::act(GamePlayerChallenge& hero) {
    useUp();
    hero.addCoin(addCoin, object()->position());
    RunFeedback::playSound("10010");
}
