/*
 * Switches the strengthening effect on and off through weak references, skipping an object that is
 * gone; hiding leaves the glow's particles as they are.
 */
#include "modes/shared/WeaponDaoShi.h"

#include "engine/fx/ParticleSystem.h"

void WeaponDaoShi::showQiangHuaEff() {
    if (engine::SceneObject* e = qiangHuaEffObj.get()) e->setActive(true);
    if (engine::SceneObject* g = glowEffObj.get())
        if (auto* ps = g->getComponentInChildren<engine::ParticleSystem>(true)) ps->play();
}

void WeaponDaoShi::hideQiangHuaEff() {
    if (engine::SceneObject* e = qiangHuaEffObj.get()) e->setActive(false);
}
