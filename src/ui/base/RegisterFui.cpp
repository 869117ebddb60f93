#include "ui/base/RegisterFui.h"

#include <functional>
#include <memory>

#include "engine/ui/ObjectFactory.h"
#include "modes/normal/CustomEnergyAdCount.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/CustomItemEnergy.h"
#include "modes/normal/CustomItemPower.h"
#include "modes/normal/CustomItemStageCoin.h"
#include "modes/normal/CustomItemStageCoinProgress.h"
#include "modes/normal/CustomJiNengItem.h"
#include "ui/common/CustomJoyStick.h"
#include "ui/common/CustomMaskLoader.h"
#include "ui/common/CustomScoreBar.h"
#include "ui/common/CustomTryPlayWechat.h"

namespace {

using Creator = engine::ui::ObjectFactory::Creator;

template <class T>
Creator make() {
    return [] { return std::make_unique<T>(); };
}

struct Slot {
    RegisterFui::Entry entry;
    Creator creator;
};

// The widget classes of later screens join here, in this order, as they are built.
const std::vector<Slot>& slots() {
    static const std::vector<Slot> all = {
        {{"ui://challengeAdGotEquip/CustomItemAdGotEquip", "CustomItemAdGotEquip"}, nullptr},
        {{"ui://challengeBag/CustomItemBag", "CustomItemBag"}, nullptr},
        {{"ui://challengeBag/CustomItemBagTop", "CustomItemBagTop"}, nullptr},
        {{"ui://challengeBag/CustomItemSellConfirm", "CustomItemSellConfirm"}, nullptr},
        {{"ui://challengeBless/CustomChallengeBlessItem", "CustomChallengeBlessItem"}, nullptr},
        {{"ui://challengeEquipDetail/CustomItemEquipDetail", "CustomItemEquipDetail"}, nullptr},
        {{"ui://challengeGotItem/CustomChallengeGotItem", "CustomChallengeGotItem"}, nullptr},
        {{"ui://challengeMain/CustomItemPowerEasterEgg", "CustomItemPowerEasterEgg"}, nullptr},
        {{"ui://challengeMain/CustomItemCoinChallenge", "CustomItemCoinChallenge"}, nullptr},
        {{"ui://challengeMain/CustomItemCoinShowChallenge", "CustomItemCoinShowChallenge"}, nullptr},
        {{"ui://challengeMain/CustomItemEnergyChallenge", "CustomItemEnergyChallenge"}, nullptr},
        {{"ui://challengeMain/CustomItemPause", "CustomItemPause"}, nullptr},
        {{"ui://challengeMain/CustomItemStagePrizeBox", "CustomItemStagePrizeBox"}, nullptr},
        {{"ui://challengeMain/CustomItemStageRoleLevel", "CustomItemStageRoleLevel"}, nullptr},
        {{"ui://challengeMain/CustomItemStageRoleLevelVedIdov", "CustomItemStageRoleLevelVedIdov"}, nullptr},
        {{"ui://challengeMain/CustomRoleInfoChallenge", "CustomRoleInfoChallenge"}, nullptr},
        {{"ui://challengeMerge/CustomItemMerge", "CustomItemMerge"}, nullptr},
        {{"ui://challengeMerge/CustomItemMergeTop", "CustomItemMergeTop"}, nullptr},
        {{"ui://challengeSign/CustomChallgenSignItem", "CustomChallgenSignItem"}, nullptr},
        {{"ui://challengeStageReward/CustomStageRewardItem", "CustomStageRewardItem"}, nullptr},
        {{"ui://channel/CustomTryPlayWechat", "CustomTryPlayWechat"}, make<CustomTryPlayWechat>()},
        {{"ui://debug/CustomEditorCheckBox", "CustomEditorCheckBox"}, nullptr},
        {{"ui://debug/CustomEditorColor", "CustomEditorColor"}, nullptr},
        {{"ui://debug/CustomEditorInput", "CustomEditorInput"}, nullptr},
        {{"ui://debug/CustomEditorOption", "CustomEditorOption"}, nullptr},
        {{"ui://debug/CustomEditorSlider", "CustomEditorSlider"}, nullptr},
        {{"ui://debug/CustomEditorTextrue", "CustomEditorTextrue"}, nullptr},
        {{"ui://energy/CustomEnergyAdCount", "CustomEnergyAdCount"}, make<CustomEnergyAdCount>()},
        {{"ui://game/CustomItemCoin", "CustomItemCoin"}, make<CustomItemCoin>()},
        {{"ui://game/CustomItemEnergy", "CustomItemEnergy"}, make<CustomItemEnergy>()},
        {{"ui://game/CustomItemEquipResult", "CustomItemEquipResult"}, nullptr},
        {{"ui://game/CustomItemPower", "CustomItemPower"}, make<CustomItemPower>()},
        {{"ui://game/CustomItemStageCoin", "CustomItemStageCoin"}, make<CustomItemStageCoin>()},
        {{"ui://game/CustomItemStageCoinProgress", "CustomItemStageCoinProgress"},
         make<CustomItemStageCoinProgress>()},
        {{"ui://main/CustomJiNengItem", "CustomJiNengItem"}, make<CustomJiNengItem>()},
        {{"ui://main/CustomJoyStick", "CustomJoyStick"}, make<CustomJoyStick>()},
        {{"ui://main/CustomMaskLoader", "CustomMaskLoader"}, make<CustomMaskLoader>()},
        {{"ui://main/CustomScoreBar", "CustomScoreBar"}, make<CustomScoreBar>()},
    };
    return all;
}

}  // namespace

const std::vector<RegisterFui::Entry>& RegisterFui::entries() {
    static const std::vector<Entry> list = [] {
        std::vector<Entry> out;
        for (auto& s : slots()) out.push_back(s.entry);
        return out;
    }();
    return list;
}

void RegisterFui::registerClass() {
    for (auto& s : slots()) {
        if (s.creator) engine::ui::ObjectFactory::setExtension(s.entry.url, s.creator);
    }
}
