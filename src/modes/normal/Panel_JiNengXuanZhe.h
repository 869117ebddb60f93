#pragma once
// An unused skill choice: three entries from the context's skill ids; OK needs a chosen entry.
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Controller;
}  // namespace engine::ui
class CustomJiNengItem;

class Panel_JiNengXuanZhe : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://main/Panel_JiNengXuanZhe"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "Panel_JiNengXuanZhe"; }
    // Context: std::vector<std::string> of skill ids; the first three fill the entries.
    void onLoaded() override;
    void on_click_buttonOk();

    engine::ui::Button* buttonOk = nullptr;
    CustomJiNengItem* skill1 = nullptr;
    CustomJiNengItem* skill2 = nullptr;
    CustomJiNengItem* skill3 = nullptr;
    engine::ui::Controller* selectCtrl = nullptr;
};
