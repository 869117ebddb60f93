/*
 * Declares the coin offer and the context its opener passes in. onLoaded copies the amount and
 * callback from that context, and the widget pointers are null until the exports are bound.
 */
#pragma once
// The coin gift before a run: coinAmount coins for the "free_add_coin" advertisement.
#include <functional>

#include "modes/normal/OfferPanel.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

struct PanelAdGetCoinContext {
    int coinAmount = 0;
    // Handed to the OfferPanel base, which runs it once.
    std::function<void()> cb;
};

class PanelAdGetCoin : public OfferPanel {
  public:
    std::string getSourceName() override { return "ui://adGetCoin/PanelAdGetCoin"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "恭喜获得广告界面"; }
    void onLoaded() override;
    void on_click_buttonAd();
    void on_click_buttonClose();

    // Used both to request the advertisement and to recognise its success event.
    std::string advId = "free_add_coin";
    int coinAmount = 0;
    engine::ui::Text* labelAmount = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Button* buttonAd = nullptr;
};
