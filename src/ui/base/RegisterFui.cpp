/*
 * Keeps a fixed list of widget URLs and a map of the creators supplied for them. Layers that own
 * widgets call provide first; registerClass then passes the supplied creators to the toolkit's
 * object factory. A creator supplied after that call stays in the map and reaches the factory on
 * the next registerClass. Both containers are shared by the whole program, and nothing here locks
 * them.
 */
#include "ui/base/RegisterFui.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/ObjectFactory.h"

namespace {

// Every widget URL in install order; the layer that owns a widget supplies its creator.
const std::vector<RegisterFui::Entry>& slots() {
    // Built on the first call, so provide also works from a static initialiser in another source
    // file, whatever order those run in.
    static const std::vector<RegisterFui::Entry> all = {
        {"ui://challengeAdGotEquip/CustomItemAdGotEquip", "CustomItemAdGotEquip"},
        {"ui://challengeBag/CustomItemBag", "CustomItemBag"},
        {"ui://challengeBag/CustomItemBagTop", "CustomItemBagTop"},
        {"ui://challengeBag/CustomItemSellConfirm", "CustomItemSellConfirm"},
        {"ui://challengeBless/CustomChallengeBlessItem", "CustomChallengeBlessItem"},
        {"ui://challengeEquipDetail/CustomItemEquipDetail", "CustomItemEquipDetail"},
        {"ui://challengeGotItem/CustomChallengeGotItem", "CustomChallengeGotItem"},
        {"ui://challengeMain/CustomItemPowerEasterEgg", "CustomItemPowerEasterEgg"},
        {"ui://challengeMain/CustomItemCoinChallenge", "CustomItemCoinChallenge"},
        {"ui://challengeMain/CustomItemCoinShowChallenge", "CustomItemCoinShowChallenge"},
        {"ui://challengeMain/CustomItemEnergyChallenge", "CustomItemEnergyChallenge"},
        {"ui://challengeMain/CustomItemPause", "CustomItemPause"},
        {"ui://challengeMain/CustomItemStagePrizeBox", "CustomItemStagePrizeBox"},
        {"ui://challengeMain/CustomItemStageRoleLevel", "CustomItemStageRoleLevel"},
        {"ui://challengeMain/CustomItemStageRoleLevelVedIdov", "CustomItemStageRoleLevelVedIdov"},
        {"ui://challengeMain/CustomRoleInfoChallenge", "CustomRoleInfoChallenge"},
        {"ui://challengeMerge/CustomItemMerge", "CustomItemMerge"},
        {"ui://challengeMerge/CustomItemMergeTop", "CustomItemMergeTop"},
        {"ui://challengeSign/CustomChallgenSignItem", "CustomChallgenSignItem"},
        {"ui://challengeStageReward/CustomStageRewardItem", "CustomStageRewardItem"},
        {"ui://channel/CustomTryPlayWechat", "CustomTryPlayWechat"},
        {"ui://debug/CustomEditorCheckBox", "CustomEditorCheckBox"},
        {"ui://debug/CustomEditorColor", "CustomEditorColor"},
        {"ui://debug/CustomEditorInput", "CustomEditorInput"},
        {"ui://debug/CustomEditorOption", "CustomEditorOption"},
        {"ui://debug/CustomEditorSlider", "CustomEditorSlider"},
        {"ui://debug/CustomEditorTextrue", "CustomEditorTextrue"},
        {"ui://energy/CustomEnergyAdCount", "CustomEnergyAdCount"},
        {"ui://game/CustomItemCoin", "CustomItemCoin"},
        {"ui://game/CustomItemEnergy", "CustomItemEnergy"},
        {"ui://game/CustomItemEquipResult", "CustomItemEquipResult"},
        {"ui://game/CustomItemPower", "CustomItemPower"},
        {"ui://game/CustomItemStageCoin", "CustomItemStageCoin"},
        {"ui://game/CustomItemStageCoinProgress", "CustomItemStageCoinProgress"},
        {"ui://main/CustomJiNengItem", "CustomJiNengItem"},
        {"ui://main/CustomJoyStick", "CustomJoyStick"},
        {"ui://main/CustomMaskLoader", "CustomMaskLoader"},
        {"ui://main/CustomScoreBar", "CustomScoreBar"},
    };
    return all;
}

std::map<std::string, RegisterFui::Creator>& creators() {
    // Created on first use for the same reason as the list.
    static std::map<std::string, RegisterFui::Creator> all;
    return all;
}

}  // namespace

bool RegisterFui::provide(const std::string& url, Creator creator) {
    for (auto& e : slots()) {
        // Compares the whole text, case included. A second creator for the same URL replaces the
        // first in the map.
        if (url == e.url) {
            creators()[url] = std::move(creator);
            return true;
        }
    }
    // The creator is dropped, so a new widget needs an entry in the list before it can be
    // supplied.
    engine::Log::error("RegisterFui: no widget slot for " + url);
    return false;
}

void RegisterFui::registerClass() {
    // Walks the list and not the map, because the map is sorted by URL and would lose the install
    // order.
    for (auto& e : slots()) {
        auto it = creators().find(e.url);
        if (it != creators().end() && it->second) engine::ui::ObjectFactory::setExtension(e.url, it->second);
    }
}
