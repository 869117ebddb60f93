#pragma once
// A weapon model with a strengthening look: the bonus-stage and arena shooters light it up as they fire.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class WeaponDaoShi : public engine::Component {
  public:
    engine::WeakRef<engine::SceneObject> qiangHuaEffObj;  // template: the strengthening effect
    engine::WeakRef<engine::SceneObject> glowEffObj;      // template: carries a particle system

    // Shows the strengthening effect and plays the glow's particles.
    void showQiangHuaEff();
    void hideQiangHuaEff();
};
