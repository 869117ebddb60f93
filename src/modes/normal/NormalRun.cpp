#include "modes/normal/NormalRun.h"

#include <algorithm>
#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/IEventHander.h"
#include "framework/data/ItemChangeEvent.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "modes/normal/mgrGame.h"

namespace {

struct Seams {
    std::function<engine::SceneObject*(engine::SceneObject*, engine::SceneObject*)> cloner;
};
Seams& seams() {
    static Seams s;
    return s;
}

// Name, flags, transform and meshes of obj's subtree under parent.
engine::SceneObject* copyTree(engine::SceneObject* obj, engine::SceneObject* parent) {
    engine::SceneObject* c =
        parent ? parent->createChild(obj->name()) : engine::Scene::instance().createObject(obj->name());
    c->setLayer(obj->layer());
    c->setTag(obj->tag());
    c->setLocalPosition(obj->localPosition());
    c->setLocalRotation(obj->localRotation());
    c->setLocalScale(obj->localScale());
    if (auto* mr = obj->getComponent<engine::MeshRenderer>()) {
        auto* m = c->addComponent<engine::MeshRenderer>();
        m->mesh = mr->mesh;
        m->castShadows = mr->castShadows;
        m->materials() = mr->materials();
    }
    for (int i = 0; i < obj->childCount(); ++i) copyTree(obj->child(i), c);
    c->setActive(obj->activeSelf());
    return c;
}

// The row key of a level clamped to 1 .. the table's row count.
template <typename Map>
std::string clampedKey(const Map* map, int level) {
    int n = map ? static_cast<int>(map->size()) : 0;
    if (n <= 0) return "1";
    return std::to_string(std::clamp(level, 1, n));
}

}  // namespace

int NormalRun::itemAmount(const std::string& itemId) {
    if (mItem::Inst) return mItem::Inst->getItemAmount(itemId);
    // Without the item store (tests, tools) an item has its starting amount.
    auto* row = db::get_item_db(itemId);
    return row ? row->initCount : 0;
}

void NormalRun::setCloner(
    std::function<engine::SceneObject*(engine::SceneObject*, engine::SceneObject*)> cloner) {
    seams().cloner = std::move(cloner);
}

engine::SceneObject* NormalRun::cloneObject(engine::SceneObject* obj, engine::SceneObject* parent) {
    if (!obj) return nullptr;
    if (seams().cloner) return seams().cloner(obj, parent);
    return copyTree(obj, parent);
}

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
    if (db::rixa_db::b_stage_b != 1 || !parseInt(stageId, n)) return false;
    const auto& list = db::rixa_db::stage_b_switchs;
    return std::find(list.begin(), list.end(), n) != list.end();
}

bool NormalRun::isPowerItemChange(const std::any& data) { return isItemChange(data, "10"); }

bool NormalRun::isItemChange(const std::any& data, const std::string& itemId) {
    if (auto* e = eventData<ItemChangeEvent*>(data)) return *e && (*e)->itemId == itemId;
    if (auto* e = eventData<const ItemChangeEvent*>(data)) return *e && (*e)->itemId == itemId;
    if (auto* e = eventData<ItemChangeEvent>(data)) return e->itemId == itemId;
    return textPayload(data) == itemId;
}

std::string NormalRun::textPayload(const std::any& data) {
    if (auto* s = eventData<std::string>(data)) return *s;
    if (auto* c = eventData<const char*>(data)) return *c ? *c : "";
    if (auto* i = eventData<int>(data)) return std::to_string(*i);
    return "";
}

bool NormalRun::parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

engine::SceneObject* NormalRun::findPlayerObject() { return engine::Scene::instance().find("player"); }

float NormalRun::now() { return static_cast<float>(engine::Engine::instance().clock().time()); }

bool NormalRun::throttle(float& last, float interval) {
    float t = now();
    if (t - last <= interval) return false;
    last = t;
    return true;
}

bool NormalRun::playAnim(engine::SceneObject* obj, const std::string& state, float fade) {
    if (!obj) return false;
    auto* anim = obj->getComponentInChildren<engine::Animator>(true);
    if (!anim || !anim->hasState(0, state)) return false;
    if (fade >= 0) return anim->crossFade(state, fade, 0);
    return anim->play(state, 0);
}

bool NormalRun::mainLightCastsShadows() {
    engine::SceneObject* obj = engine::Scene::instance().find("Directional Light");
    auto* light = obj ? obj->getComponent<engine::Light>() : nullptr;
    return light && light->castsShadows();
}

engine::SceneObject* NormalRun::cameraObject(engine::Camera* cam) { return cam ? cam->object() : nullptr; }
