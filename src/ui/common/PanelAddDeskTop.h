#pragma once
// The add-to-desktop prompt, shown once per save record: go asks the host for the shortcut.
#include <functional>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
}

class PanelAddDeskTop : public PanelBase {
  public:
    PanelAddDeskTop();
    std::string getSourceName() override { return "ui://channel/PanelAddDeskTop"; }
    std::string PANEL_NAME() const override { return "添加到桌面提示弹窗"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void on_click_buttonGo();
    void on_click_buttonClose();

    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Button* buttonGo = nullptr;

    // Told when the prompt shows, so the mode that offers it remembers (set by that mode).
    static inline std::function<void()> onAlerted;
};
