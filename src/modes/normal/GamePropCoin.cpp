/*
 * Uses up the pad, then credits addCoin to the hero from the pad's position.
 */
#include "modes/normal/GamePropCoin.h"

#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"
#include "modes/shared/RunFeedback.h"

void GamePropCoin::act(GamePlayer& hero) {
    useUp();
    hero.addCoin(addCoin, object()->position());
    RunFeedback::playSound("10010");
}
