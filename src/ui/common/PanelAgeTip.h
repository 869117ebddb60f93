/*
 * Shows one text with a close button; the text is set in onLoaded and needs no context from the
 * opener.
 */
#pragma once
// The age-rating note opened from the loading screen.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PanelAgeTip : public PanelBase {
  public:
    PanelAgeTip();
    std::string getSourceName() override { return "ui://load/PanelAgeTip"; }
    std::string PANEL_NAME() const override { return "适龄提示"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void on_click_buttonClose() { close(false); }

    // Null until the export binding fills it, so onLoaded tests it.
    engine::ui::Text* labelTip = nullptr;
    engine::ui::Button* buttonClose = nullptr;
};
