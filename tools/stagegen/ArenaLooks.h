#pragma once
// The arena hero's looks: role models per level and their demon forms, and the weapon squads of
// challenge_mao_shan_weapon_db (the carriers draw 1 and 2) with their projectiles.
#include "ArenaStage.h"

namespace stagegen {

void writeArenaLooks(const json& cfg, const PutTemplate& put);

}  // namespace stagegen
