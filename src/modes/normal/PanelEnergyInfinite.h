#pragma once
// The unlimited-energy offer: watching energyInfiniteAdCount advertisements makes energy unlimited
// for the day; the first ones grant 8 and 16 energy on the way.
#include <functional>
#include <string>

#include "modes/normal/OfferPanel.h"
#include "modes/shared/EnergyInfinite.h"

namespace engine::ui {
class Button;
class ProgressBar;
class Text;
}  // namespace engine::ui

struct PanelEnergyInfiniteContext {
    int energyType = 0;  // 0 normal energy, 1 challenge energy
    std::function<void()> cb;
};

class PanelEnergyInfinite : public OfferPanel {
  public:
    std::string getSourceName() override { return "ui://energy/PanelEnergyInfinite"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "无限体力界面"; }
    void onLoaded() override;

    void fillAd();
    void onAdvSuccess();
    void on_click_buttonAd();
    void on_click_buttonClose();

    // The counters of the energy kind on offer; the challenge's come from its manager.
    const EnergyInfiniteCounters& counters() const;

    int energyType = 0;
    std::string energyId = "3";
    std::string advId = "infinite_energy";
    engine::ui::Text* labelCount = nullptr;
    engine::ui::ProgressBar* progressEnergy = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonClose = nullptr;
};
