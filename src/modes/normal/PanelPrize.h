#pragma once
// The nine lucky boxes after a won stage: the first ones open for free and pay from the stage's free
// prize list; a rewarded advertisement unlocks three more that pay from its advertisement list.
#include <array>
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
}  // namespace engine::ui
class CustomItemCoin;

class PanelPrize : public PanelBase {
  public:
    void Dispose() override;
    std::string getSourceName() override { return "ui://prize/PanelPrize"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "幸运宝箱"; }
    void onLoaded() override;

    void fillData();
    // index 1..9; anything else, or a box already open, is ignored.
    void doClickPrize(int index);
    void addCoin(int count);
    void on_click_buttonOk();
    void on_click_buttonAd();

    static constexpr int kBoxes = 9;
    std::string advId = "ad_add_prize_count";
    int freeCount = 0;
    std::vector<int> freePrizeList;
    std::vector<int> adPrizeList;
    bool bAd = false;
    int openedCount = 0;
    CustomItemCoin* comItemCoin = nullptr;
    std::array<engine::ui::Component*, kBoxes> comPrize{};
    std::array<engine::ui::Button*, kBoxes> buttonPrize{};
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonAd = nullptr;

  private:
    bool isOpen(int index) const;
    void placeOk(bool alone);
    float okLayoutX_ = 0;
};
