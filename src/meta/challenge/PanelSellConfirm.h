#pragma once
// The batch sale: the chosen pieces with their total price, sold for it or for twice it after a video.
#include <string>
#include <vector>

#include "meta/challenge/ChallengeCards.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class List;
}  // namespace engine::ui

struct PanelSellConfirmContext {
    std::vector<int> idList;
};

class CustomItemSellConfirm : public PieceCell {
  public:
    static constexpr const char* URL = "ui://challengeBag/CustomItemSellConfirm";
    std::string getSourceName() override { return URL; }
};

class PanelSellConfirm : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeSellConfirm/PanelSellConfirm"; }
    std::string PANEL_NAME() const override { return "收益确认界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void onAddPreLoadRes(TaskManager& task) override;
    void Dispose() override;

    void on_click_buttonOk();
    void on_click_buttonAd();
    void on_click_buttonClose();
    bool sold() const { return sold_; }

    std::string advId = "equip_sell_price_add_challenge";
    PanelSellConfirmContext ctx;
    std::vector<int> idList;
    int allPrice = 0;
    engine::ui::List* listEquip = nullptr;
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonClose = nullptr;

  private:
    // Sells the list once, paying `times` × the price in all.
    void sell(int times);
    bool sold_ = false;
};
