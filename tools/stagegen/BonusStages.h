#pragma once
// The bonus stages' templates and models: the weapon stage (1) and the basketball stage (2), their rail
// with hero, muzzles, ring and camera, the heroes per level, the followers and the bullets and balls.
#include <string>

#include "Node.h"
#include "Stage.h"

namespace stagegen {

// Stage 1 (weapon) or 2 (basketball): road, gates, pillars, walls, captive, route, rail and pad.
Node bonusStage(int stageId, const StageKeys& keys, std::string& error);
// The rail with its hero and camera; at is the path of its parent in the template ("" at the root).
Node bonusRail(bool ball, const std::string& at);
Node bonusHeroModel(int level, bool ball);
Node bonusFollowerModel(int id);
Node bonusBulletModel(int id, bool ball);
// The floating damage number over a hit target (a number script over digit templates).
Node hurtNumberModel();

}  // namespace stagegen
