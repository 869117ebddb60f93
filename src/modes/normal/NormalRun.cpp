/*
 * Gives normal-mode code one place to ask for run rules, passing most questions on to the shared
 * tables and helpers. What it adds itself is the normal mode's context, such as the current stage,
 * the power item's id and the hero's object name. It holds no state, so answers follow the item
 * store and mgrGame at the time of the call.
 */
#include "modes/normal/NormalRun.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/IEventHander.h"
#include "framework/data/ItemChangeEvent.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/CustomItemCounter.h"
#include "modes/shared/RunTables.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/StageLimit.h"

int NormalRun::itemAmount(const std::string& itemId) { return CustomItemCounter::itemAmount(itemId); }

int NormalRun::basePower() { return RunTables::basePower(); }

float NormalRun::shootInterval(int rateLevel) { return RunTables::shootInterval(rateLevel); }

float NormalRun::shootRange(int rangeLevel) { return RunTables::shootRange(rangeLevel); }

int NormalRun::dandaoIdx(int gain) {
    auto* stage = db::get_stage_db(mgrGame::curStageId);
    // With no row for the current stage an empty gun id is passed on, leaving the fallback to
    // RunTables.
    return RunTables::dandaoIdx(stage ? stage->gunDbId : std::string(), gain);
}

bool NormalRun::isStageB(const std::string& stageId) { return StageLimit::usesVariant(stageId); }

// Fixes the item id to "10", the same item whose amount GameUpgrade uses as the power level.
bool NormalRun::isPowerItemChange(const std::any& data) { return isItemChange(data, "10"); }

bool NormalRun::isItemChange(const std::any& data, const std::string& itemId) {
    return RunUtil::isItemChange(data, itemId);
}

// Found by name on each call, so the result depends on the scene object keeping the name "player".
engine::SceneObject* NormalRun::findPlayerObject() { return engine::Scene::instance().find("player"); }

bool NormalRun::mainLightCastsShadows() { return RunUtil::mainLightCastsShadows(); }

engine::SceneObject* NormalRun::cameraObject(engine::Camera* cam) { return cam ? cam->object() : nullptr; }
