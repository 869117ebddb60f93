/*
 * Lights the sign of its word on start and reports that word to mgrGame when passed.
 */
#include "modes/normal/GamePropLoopStageDoor.h"

#include "engine/scene/SceneObject.h"
#include "modes/normal/mgrGame.h"

void GamePropLoopStageDoor::start() {
    // wordId counts from 1, so word 1 uses wordList[0].
    if (wordId >= 1 && wordId <= static_cast<int>(wordList.size())) {
        if (engine::SceneObject* sign = wordList[wordId - 1].get()) sign->setActive(true);
    }
    GatePropBase::start();
}

void GamePropLoopStageDoor::act(GamePlayer&) {
    bHited = true;
    if (wordId != 0) mgrGame::addGhostWallHitWord(wordId);
    object()->setActive(false);
}
