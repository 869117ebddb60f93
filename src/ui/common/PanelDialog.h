#pragma once
// The yes/no dialog (UI_TOP layer). Both buttons close it, then run their action.
#include <optional>

#include "ui/base/PanelBase.h"
#include "ui/common/DialogContext.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PanelDialog : public PanelBase {
  public:
    PanelDialog();
    std::string getSourceName() override { return "ui://main/PanelDialog"; }
    std::string PANEL_NAME() const override { return "通用提示窗"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_yes();
    void on_click_button_no();

    std::optional<DialogContext> ctx;
    engine::ui::Text* text_desc = nullptr;
    engine::ui::Button* button_no = nullptr;
    engine::ui::Button* button_yes = nullptr;
};
