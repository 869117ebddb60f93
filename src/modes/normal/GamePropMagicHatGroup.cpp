/*
 * Gives the hats their starting hit points and settles which one opens.
 */
#include "modes/normal/GamePropMagicHatGroup.h"

#include "modes/normal/GamePropMagicHat.h"
#include "modes/shared/RunFeedback.h"

void GamePropMagicHatGroup::start() {
    for (size_t i = 0; i < listHat.size(); ++i) {
        if (GamePropMagicHat* hat = listHat[i].get()) {
            // A hat at 0 counts as shot empty in canHit, so initHp must be above zero.
            hat->setHp(initHp);
            hat->hatIdx = static_cast<int>(i);
        }
    }
}

bool GamePropMagicHatGroup::canHit() const {
    if (bOpened) return false;
    for (auto& h : listHat)
        if (GamePropMagicHat* hat = h.get(); hat && hat->hp <= 0) return false;
    return true;
}

void GamePropMagicHatGroup::tryOpenHat(int hatIdx) {
    if (bOpened) return;
    // Set before any hat is opened, so a second call changes nothing.
    bOpened = true;
    for (size_t i = 0; i < listHat.size(); ++i) {
        GamePropMagicHat* hat = listHat[i].get();
        if (!hat) continue;
        if (static_cast<int>(i) == hatIdx) {
            // A hat without an entry in listAddCoin opens with 0 coins.
            hat->doOpen(true, i < listAddCoin.size() ? listAddCoin[i] : 0);
        } else {
            hat->doHide();
        }
    }
    RunFeedback::playSound("10040");
}
