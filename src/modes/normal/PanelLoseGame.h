/*
 * Declares the lose panel, which joins two independent flows: the power upgrade, repeatable while
 * an offer exists, and the retry, which ends the panel. The coins read in onLoaded are kept until
 * the retry sends them on.
 */
#pragma once
// The lose panel: the run's coins, a power upgrade, and the retry that credits the coins through
// "GAME_RESTART".
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Node;
class Text;
}  // namespace engine::ui
class CustomItemCoin;

class PanelLoseGame : public PanelBase {
  public:
    PanelLoseGame();
    void Dispose() override;
    std::string getSourceName() override { return "ui://game/PanelLoseGame"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "失败结算"; }
    void onLoaded() override;

    // Names the advertisement when it is checked, requested and recognised in ADV_SHOW_SUC.
    std::string advId = "free_upgrade_power";
    void fillPowerUpgrade();
    void doClickUpgradePower(bool bIngoreCost);
    void on_click_buttonUpgrade();
    void on_click_buttonAd();
    void on_click_buttonRetry();
    void on_click_buttonShare();

    // Earnings of the run, distinct from the balance in GameUpgrade::coins() that pays for
    // upgrades.
    int coins = 0;
    // Blocks a repeated retry; upgrades don't test it.
    bool bEnded = false;
    CustomItemCoin* comItemCoin = nullptr;
    engine::ui::Text* labelCoin = nullptr;
    engine::ui::Text* labelPowerCost = nullptr;
    engine::ui::Text* labelPowerCur = nullptr;
    engine::ui::Text* labelPowerNextAdd = nullptr;
    engine::ui::Button* buttonUpgrade = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonRetry = nullptr;
    engine::ui::Button* buttonShare = nullptr;
    engine::ui::Node* groupPower = nullptr;
};
