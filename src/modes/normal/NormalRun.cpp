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
#include "modes/shared/RunUtil.h"

namespace {

// The row key of a level clamped to 1 .. the table's row count.
template <typename Map>
std::string clampedKey(const Map* map, int level) {
    int n = map ? static_cast<int>(map->size()) : 0;
    if (n <= 0) return "1";
    return std::to_string(std::clamp(level, 1, n));
}

}  // namespace

int NormalRun::itemAmount(const std::string& itemId) { return CustomItemCounter::itemAmount(itemId); }

int NormalRun::basePower() {
    auto* row = db::get_bullet_power_db(std::to_string(itemAmount("10")));
    return row ? row->basePower : 0;
}

float NormalRun::shootInterval(int rateLevel) {
    auto* base = db::get_bullet_rate_base_db(clampedKey(db::get_bullet_rate_base_db_map(), itemAmount("11")));
    auto* rate = db::get_bullet_rate_db(clampedKey(db::get_bullet_rate_db_map(), rateLevel));
    return (base ? base->baseRate : 0.5f) * (rate ? rate->rate : 1.0f);
}

float NormalRun::shootRange(int rangeLevel) {
    auto* row = db::get_bullet_range_db(clampedKey(db::get_bullet_range_db_map(), rangeLevel));
    return row ? row->range : 18.0f;
}

int NormalRun::dandaoIdx(int gain) {
    auto* stage = db::get_stage_db(mgrGame::curStageId);
    auto* gun = stage ? db::get_gun_db(stage->gunDbId) : nullptr;
    int idx = 1;
    if (!gun) return idx;
    for (size_t i = 0; i < gun->bulletMaterials.size(); ++i) {
        if (gain >= gun->bulletMaterials[i]) idx = static_cast<int>(i) + 2;
    }
    return idx;
}

bool NormalRun::isStageB(const std::string& stageId) {
    int n = 0;
    if (db::rixa_db::b_stage_b != 1 || !RunUtil::parseInt(stageId, n)) return false;
    const auto& list = db::rixa_db::stage_b_switchs;
    return std::find(list.begin(), list.end(), n) != list.end();
}

bool NormalRun::isPowerItemChange(const std::any& data) { return isItemChange(data, "10"); }

bool NormalRun::isItemChange(const std::any& data, const std::string& itemId) {
    return RunUtil::isItemChange(data, itemId);
}

engine::SceneObject* NormalRun::findPlayerObject() { return engine::Scene::instance().find("player"); }

bool NormalRun::mainLightCastsShadows() { return RunUtil::mainLightCastsShadows(); }

engine::SceneObject* NormalRun::cameraObject(engine::Camera* cam) { return cam ? cam->object() : nullptr; }
