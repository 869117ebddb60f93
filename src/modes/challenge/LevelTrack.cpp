/*
 * Moves weapon levels up and down in a map the caller owns; a weapon missing from it counts as
 * level 0, and only raising adds an entry.
 */
#include "modes/challenge/LevelTrack.h"

#include <algorithm>

#include "framework/data/db.h"

void LevelTrack::raise(Levels& levels, int weaponId, bool silent) {
    const auto* row = db::get_challenge_bullet_db(weaponId);
    // Without a row the cap is 0, so raising leaves the weapon at 0.
    int top = row ? std::max(0, row->maxLevel) : 0;
    int& level = levels[weaponId];
    level = std::clamp(level + 1, 0, top);
    if (!silent) KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, weaponId);
}

void LevelTrack::lower(Levels& levels, int weaponId) {
    auto it = levels.find(weaponId);
    if (it != levels.end()) it->second = std::max(it->second - 1, 0);
}

int LevelTrack::level(const Levels& levels, int weaponId) {
    auto it = levels.find(weaponId);
    return it == levels.end() ? 0 : it->second;
}
