/*
 * Changes the player's arms through the challenge and equipment managers and reports the weapon
 * levels as text.
 */
#include "app/ChallengeArms.h"

#include <string>

#include "framework/data/db.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"

void ChallengeArms::raiseAll() {
    for (int id = 1; id <= 6; ++id) {
        const auto* row = db::get_challenge_bullet_db(id);
        // A weapon without a table row gets top 0, so the loop below has nothing to raise.
        int top = row ? row->maxLevel : 0;
        while (mgrChallengeGame::getBulletLevel(id) < top) mgrChallengeGame::addBulletLevel(id, false);
    }
}

bool ChallengeArms::equipBell() {
    const auto* map = db::get_challenge_equip_db_map();
    if (!map) return false;
    // Starting at 0 skips rows whose pinLevel is 0 or less; on equal levels the first row met
    // stays. best == 0 doubles as "none found".
    int best = 0, bestPin = 0;
    for (const auto& [key, e] : *map)
        if (e.type == 3 && e.bOwnFollwer && e.pinLevel > bestPin) {
            best = std::stoi(e.id);
            bestPin = e.pinLevel;
        }
    if (best == 0) return false;
    int uid = mgrEquip::addEquip(best, 1);
    // The new piece is looked up by the uid from addEquip(), as text, not by its table id.
    EquipLevelPtr* piece = mgrEquip::getEquipLevelDict().find(std::to_string(uid));
    if (!piece || !*piece) return false;
    mgrEquip::equipToRole((*piece)->equipType, *piece);
    return true;
}

std::string ChallengeArms::levelsText() {
    std::string out = "weapons=";
    for (int id = 1; id <= 6; ++id)
        out += (id > 1 ? "," : "") + std::to_string(id) + ":" + std::to_string(mgrChallengeGame::getBulletLevel(id));
    return out;
}
