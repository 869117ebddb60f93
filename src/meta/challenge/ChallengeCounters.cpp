/*
 * Shows the role's attack and hit points and the number of pieces picked up in the run, and sends
 * piece icons flying across the screen. Neither readout keeps its own copy of a value: each
 * refresh asks mgrChallengeGame again. The role readout refreshes itself through events between
 * onCreate and dispose, while the piece box refreshes on creation and when its methods are called.
 */
#include "meta/challenge/ChallengeCounters.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/db.h"
#include "modes/shared/RunFeedback.h"
#include "ui/base/ExportNode.h"
#include "ui/common/IconAnim.h"

void CustomRoleInfoChallenge::getExportNodeNames() {
    using C = CustomRoleInfoChallenge;
    bindExports(*this, *this, "CC_",
                {exportField(&C::labelAtkNum, "labelAtkNum"), exportField(&C::labelHpNum, "labelHpNum")});
}

void CustomRoleInfoChallenge::onCreate() {
    // The first fill comes directly, as the events below report only later changes.
    fillData();
    for (const char* msg :
         {BASE_MSG::MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE, BASE_MSG::MSG_ROLE_BASE_HP_CHANGE_CHALLENGE,
          BASE_MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE, BASE_MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE,
          BASE_MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE, BASE_MSG::MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE})
        KVEventDispatcher::RegisterEvent(msg, this, [this](const std::any&) { fillData(); });
    // The videos watched today unlock blessings.
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        // ITEM_CHANGE also arrives for other items; those are ignored here.
        if (CustomItemCounter::isItemChange(e, "40")) fillData();
    });
}

void CustomRoleInfoChallenge::dispose() {
    // The handlers capture this, so they are removed by owner before the component is torn down; a
    // later event would otherwise reach a dead object.
    KVEventDispatcher::RemoveEvent(this);
    CustomComponent::dispose();
}

void CustomRoleInfoChallenge::fillData() {
    if (labelAtkNum) labelAtkNum->setText("攻击:" + std::to_string(mgrChallengeGame::getBaseAtkNum()));
    if (labelHpNum) labelHpNum->setText("血量:" + std::to_string(mgrChallengeGame::getBaseHpNum()));
}

void CustomItemStagePrizeBox::getExportNodeNames() {
    using C = CustomItemStagePrizeBox;
    bindExports(*this, *this, "CC_",
                {exportField(&C::nodeIcon, "nodeIcon"), exportField(&C::labelStageGotEquipNum, "labelStageGotEquipNum")});
}

void CustomItemStagePrizeBox::refreshShowNum() {
    if (labelStageGotEquipNum)
        labelStageGotEquipNum->setText(std::to_string(mgrChallengeGame::getStageEquipList().size()));
}

glm::vec2 CustomItemStagePrizeBox::getIconGlobalPos() const {
    // Without an icon node the flight ends at the box itself.
    return ObjExtentions::GetGlobalPosition(nodeIcon ? nodeIcon : static_cast<const engine::ui::Node*>(this));
}

// The number of flying icons is only for show: addNum 0 flies one and 20 flies six. The label
// takes its count from the stage list instead, so the piece must be in that list before this call
// to be counted.
void CustomItemStagePrizeBox::showChangeCoinEff(glm::vec3 from, int addNum, int equipId) {
    const auto* row = db::get_challenge_equip_db(equipId);
    // Under any dialog over the run, see-through.
    CustomItemCounter::FlyIcons icons{row ? row->itemIcon : "", std::clamp(addNum, 1, 6), 1, IconAnim::POOL_KEY,
                                      false, this, CustomItemCounter::kRunFlyAlpha};
    CustomItemCounter::flyIcons(icons, glm::vec2(from), getIconGlobalPos());
    refreshShowNum();
}

void CustomItemStagePrizeBox::playSound() {
    float t = static_cast<float>(engine::Engine::instance().clock().time());
    // Pickups close together share one sound. After a sound at 10.00 s, a call at 10.03 is dropped
    // and one at 10.10 plays; dropped calls do not extend the pause. The negative start value lets
    // the first call through.
    if (lastPlaySoundTime >= 0 && t - lastPlaySoundTime <= 0.05f) return;
    lastPlaySoundTime = t;
    RunFeedback::playSound("10002");
}

int flyEquipIcons(int equipId, glm::vec2 from, const engine::ui::Node* target, int count) {
    const auto* row = db::get_challenge_equip_db(equipId);
    CustomItemCounter::FlyIcons icons{row ? row->itemIcon : "", count, 0.8f, IconAnim::POOL_KEY_EQUIP};
    // Without a target the icons end where they start. Unlike in the box, count is passed on
    // without a clamp.
    return CustomItemCounter::flyIcons(icons, from, target ? ObjExtentions::GetGlobalPosition(target) : from);
}
