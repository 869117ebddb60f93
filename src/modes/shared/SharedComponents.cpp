/*
 * Binds names to component classes and their members. registerSharedComponents() adds whole
 * components to the registry singleton, while the functions after it only build field lists for
 * base classes and register nothing. A derived component's list takes such a list in with
 * include(), as propHurtBoxFields() does with hurtBoxFields().
 */
#include "modes/shared/SharedComponents.h"

#include "engine/prefab/ComponentRegistry.h"
#include "engine/render/TextMesh.h"
#include "modes/shared/CaptiveProp.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/GameFont.h"
#include "modes/shared/GamePoints.h"
#include "modes/shared/GameRoadRampJump.h"
#include "modes/shared/HurtBox.h"
#include "modes/shared/LifeSpan.h"
#include "modes/shared/WeaponDaoShi.h"

void registerSharedComponents() {
    engine::ComponentRegistry& reg = engine::ComponentRegistry::instance();
    reg.add<GameBullet>("GameBullet")
        .field("speed", &GameBullet::speed)
        .field("bulletSpr", &GameBullet::bulletSpr)
        .field("bSuper", &GameBullet::bSuper);
    reg.add<GameFeijian>("GameFeijian");
    reg.add<GamePoints>("GamePoints")
        .field("pointNodes", &GamePoints::pointNodes)
        .field("bCurved", &GamePoints::bCurved);
    reg.add<GameFont>("GameFont")
        .field("perfabList", &GameFont::perfabList)
        .field("text", &GameFont::text)
        .field("initNum", &GameFont::initNum)
        .field("bUseText", &GameFont::bUseText);
    // The jump trigger of a ramp works for any hero that jumps (RampJumper).
    reg.add<GameRoadRampJump>("GameRoadRampJump");
    reg.add<LifeSpan>("LifeSpan").field("seconds", &LifeSpan::seconds);
    reg.add<WeaponDaoShi>("WeaponDaoShi")
        .field("qiangHuaEffObj", &WeaponDaoShi::qiangHuaEffObj)
        .field("glowEffObj", &WeaponDaoShi::glowEffObj);
}

const engine::FieldList<CaptiveProp>& captivePropFields() {
    // Filled by the lambda on the first call and kept as a static, so the returned reference stays
    // valid and later calls don't add the fields again.
    static const engine::FieldList<CaptiveProp> f = [] {
        engine::FieldList<CaptiveProp> c;
        c.field("helpNpcId", &CaptiveProp::helpNpcId)
            .field("nodeBlood", &CaptiveProp::nodeBlood)
            .field("transBloodSlider", &CaptiveProp::transBloodSlider)
            .field("personRoot", &CaptiveProp::personRoot)
            .field("effectRoot", &CaptiveProp::effectRoot)
            .field("initHp", &CaptiveProp::initHp);
        return c;
    }();
    return f;
}

const engine::FieldList<HurtBox>& hurtBoxFields() {
    static const engine::FieldList<HurtBox> f = [] {
        engine::FieldList<HurtBox> b;
        // Bound through the getter and setter rather than a member pointer, so a value set by name
        // goes through setHurtNum().
        b.property("hurtNum", &HurtBox::getHurtNum, &HurtBox::setHurtNum);
        return b;
    }();
    return f;
}

const engine::FieldList<PropHurtBox>& propHurtBoxFields() {
    static const engine::FieldList<PropHurtBox> f = [] {
        engine::FieldList<PropHurtBox> b;
        // Calling hurtBoxFields() here builds the base list if nothing has yet, so the order in
        // which callers ask for the lists doesn't matter.
        b.include(hurtBoxFields()).field("propId", &PropHurtBox::propId);
        return b;
    }();
    return f;
}
