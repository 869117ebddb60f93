/*
 * Applies a role pad: points first, then the power bonus of the resulting level.
 */
#include "modes/normal/GameRoleLevel.h"

#include "engine/scene/SceneObject.h"
#include "framework/data/db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/mgrGame.h"

void GameRoleLevel::act(GamePlayer& hero) {
    useUp();
    mgrGame::addRoleLevelPoint(levelPoint);
    mgrGame::clearContinuousPassRedDoorCount();
    // Read after the points are added, so a level gained by this very pad already counts. A
    // missing row gives 0 power.
    auto* row = db::get_role_level_up_db(mgrGame::roleLevel);
    hero.addPower(row ? row->addPower : 0, object()->position());
}
