#pragma once
// The recorded-video share panel: stops the recording, shows the preview picture handed in as
// context (a std::shared_ptr<engine::ui::UITexture>, kept until disposal) and offers the share.
#include <memory>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
struct UITexture;
}  // namespace engine::ui
class CustomMaskLoader;
class ScaleButton;

class PanelShare : public PanelBase {
  public:
    PanelShare();
    std::string getSourceName() override { return "ui://main/PanelShare"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void Dispose() override;
    void getExportNodeNames() override;
    void onLoaded() override;
    void close(bool imm = false) override { PanelBase::close(imm); }

    void on_click_btn_share();
    void on_click_button_play();
    void on_click_button_close() { close(false); }

    engine::ui::Button* btn_share = nullptr;
    CustomMaskLoader* maskLoader = nullptr;
    ScaleButton* button_play = nullptr;
    ScaleButton* button_close = nullptr;

  private:
    std::shared_ptr<engine::ui::UITexture> texture2d;
};
