#pragma once
// A small dialog: "+" and an amount; its close button calls the opener back.
#include <functional>
#include <string>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

struct PanelGotItemContext {
    std::string itemId;
    int count = 0;
    std::function<void()> cb;
};

class PanelGotItem : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://game/PanelGotItem"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "获得物品界面"; }
    void onLoaded() override;
    void on_click_buttonClose();

    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Text* labelName = nullptr;
    engine::ui::Text* labelCount = nullptr;
};
