#pragma once
// Registers the template components every run shares (bullets, route segments, number fonts), and
// hands out the fields of the shared bases a mode's components derive from (include them).
#include "engine/prefab/FieldList.h"

class CaptiveProp;
class HurtBox;
class PropHurtBox;

void registerSharedComponents();

// helpNpcId, nodeBlood, transBloodSlider, personRoot, effectRoot, initHp.
const engine::FieldList<CaptiveProp>& captivePropFields();
// hurtNum; with propId.
const engine::FieldList<HurtBox>& hurtBoxFields();
const engine::FieldList<PropHurtBox>& propHurtBoxFields();
