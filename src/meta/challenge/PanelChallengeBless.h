#pragma once
// Today's blessings: the ten blessings with the videos each needs, today's video count and, while
// the last blessing is not reached, the button that asks for another video.
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class List;
class Node;
class Text;
}  // namespace engine::ui

class PanelChallengeBless : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeBless/PanelChallengeBless"; }
    std::string PANEL_NAME() const override { return "今日祈福界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    void on_click_buttonAd();
    void on_click_buttonClose();

    std::string advId = "ad_bless_challenge";
    std::vector<int> blessIds;
    engine::ui::Text* labelAdedCount = nullptr;
    engine::ui::List* listBless = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Button* buttonAd = nullptr;
};
