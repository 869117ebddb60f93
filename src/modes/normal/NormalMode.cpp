/*
 * Plugs the normal mode into the lower UI layers, which therefore need not include its classes.
 * One function supplies widget creators by URL, and the other registers the mode's entry with the
 * launcher and fills two panel hooks. The stored lambdas run later and read mgrGame's state at
 * that time.
 */
#include "modes/normal/NormalMode.h"

#include "framework/core/Director.h"
#include "framework/data/db.h"
#include "modes/normal/CustomEnergyAdCount.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/CustomItemEnergy.h"
#include "modes/normal/CustomItemPower.h"
#include "modes/normal/CustomItemStageCoin.h"
#include "modes/normal/CustomItemStageCoinProgress.h"
#include "modes/normal/CustomJiNengItem.h"
#include "modes/normal/PanelGame.h"
#include "modes/normal/mgrGame.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/ModeLauncher.h"
#include "ui/common/PanelAddDeskTop.h"
#include "ui/common/PanelEgg.h"

void registerNormalWidgets() {
    RegisterFui::provide<CustomEnergyAdCount>("ui://energy/CustomEnergyAdCount");
    RegisterFui::provide<CustomItemCoin>("ui://game/CustomItemCoin");
    RegisterFui::provide<CustomItemEnergy>("ui://game/CustomItemEnergy");
    RegisterFui::provide<CustomItemPower>("ui://game/CustomItemPower");
    RegisterFui::provide<CustomItemStageCoin>("ui://game/CustomItemStageCoin");
    RegisterFui::provide<CustomItemStageCoinProgress>("ui://game/CustomItemStageCoinProgress");
    RegisterFui::provide<CustomJiNengItem>("ui://main/CustomJiNengItem");
}

void registerNormalMode() {
    ModeEntry entry;
    entry.enter = [] {
        // Set before the panel is requested, so code run while it opens already sees the normal
        // mode as active.
        mgrGame::bNormal = true;
        Director::openPanelByWait<PanelGame>();
    };
    entry.onMainMenu = [] { mgrGame::bNormal = false; };
    // The entry is moved into the launcher and must not be used afterwards.
    ModeLauncher::registerMode(ModeLauncher::NORMAL, std::move(entry));
    // Looks the stage up at each call, so the reward follows the current stage; an unknown stage
    // gives 0.
    PanelEgg::rewardAmount = [] {
        const db::stage_db* row = db::get_stage_db(mgrGame::curStageId);
        return row ? row->eggRewardNum : 0;
    };
    PanelAddDeskTop::onAlerted = [] {
        mgrGame::bAlertedAddDesk = true;
        // Saved at once, so the flag does not depend on a later save.
        mgrGame::saveRecord();
    };
}
