#pragma once
// The advertisement-offer dialog (UI_TOP layer): yes runs the caller's action and leaves it open; it
// closes when its own advertisement point succeeds. The caller grants the reward.
#include <optional>

#include "ui/base/PanelBase.h"
#include "ui/common/PanelAdDialogContext.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PanelAdDialog : public PanelBase {
  public:
    PanelAdDialog();
    std::string getSourceName() override { return "ui://main/PanelAdDialog"; }
    std::string PANEL_NAME() const override { return "看广告提示弹窗"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void on_click_button_yes();
    void on_click_button_no();
    void onMsgAdvShow(const std::any& e);

    std::optional<PanelAdDialogContext> ctx;
    engine::ui::Text* text_desc = nullptr;
    engine::ui::Button* button_no = nullptr;
    engine::ui::Button* button_yes = nullptr;
};
