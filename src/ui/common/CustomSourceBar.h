/*
 * Shows either a number handed in by the caller or the owned count, both through fillData. The
 * node pointers start null and are filled by the export binding, so they are tested before use.
 */
#pragma once
// The coin and energy bar with the energy regeneration countdown.
#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Button;
class Graph;
class Image;
class Text;
}  // namespace engine::ui
class PanelBase;

class CustomSourceBar : public CustomComponent {
  public:
    ~CustomSourceBar() override;
    std::string getSourceName() override { return "ui://base/CustomSourceBar"; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;

    void fillData(int amount);
    int Amount() const { return amount; }
    // The number stays on screen until the next item change; amount itself keeps v after that, so
    // Amount() returns the last value set here.
    void setAmount(int v) {
        amount = v;
        fillData(v);
    }
    void showAddCoinEffect(PanelBase* panel, std::function<void()> callback);
    void onMsgItemChange(const std::any& e) { fillData(-1); }
    // The countdown text for seconds left ("04:07"); empty when nothing is counting.
    static std::string leftTimeText(long long left, bool full);

    void on_click_buttonAdd() {}
    void on_click_buttonAddEnergy() {}

    engine::ui::Image* imageCoin = nullptr;
    engine::ui::Image* imageEmergy = nullptr;
    engine::ui::Button* buttonAdd = nullptr;
    engine::ui::Button* buttonAddEnergy = nullptr;
    engine::ui::Text* labelItemAmount = nullptr;
    engine::ui::Text* labelEmergyAmount = nullptr;
    engine::ui::Text* labelLeftTime = nullptr;
    engine::ui::Graph* graphaCoinEff = nullptr;
    int amount = 0;

  private:
    void tick();
    // Handle of the frame hook that runs tick; 0 means none is registered.
    int frameHook_ = 0;
};
