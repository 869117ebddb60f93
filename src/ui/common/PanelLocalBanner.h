#pragma once
// A native banner drawn by the game at the bottom edge: content from "NATIVE_ADV_LOADED", clicks and
// closes reported through mgrAdv.
#include "framework/services/SdkStruct.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Loader;
class Text;
}  // namespace engine::ui

class PanelLocalBanner : public PanelBase {
  public:
    PanelLocalBanner();
    std::string getSourceName() override { return "ui://channel/PanelLocalBanner"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    void onWeight() override;
    void onLoaded() override;
    // The player's close is manual; it also closes the advertisement point.
    void close(bool bManualClose = false) override;
    void closePanelOnly();

    void fillIcon(const SdkStruct::NativeData* nativeData);
    void fillEmpty();
    void loadFromData(const SdkStruct::NativeData* nativeData) { fillIcon(nativeData); }
    // Hooks of the advertisement gating (show, hide and empty, exists, run once loaded).
    static void installServiceHooks();

    void on_click_buttonFull();
    void on_click_buttonPanel() { reportClick(); }
    void on_click_btnClick() { reportClick(); }
    void on_click_button_close() { close(true); }

    std::string advName;
    AdvUserData userData;
    engine::ui::Button* buttonFull = nullptr;
    engine::ui::Component* comBanner = nullptr;
    engine::ui::Text* advTitle = nullptr;
    engine::ui::Text* advDesc = nullptr;
    engine::ui::Loader* advIcon = nullptr;
    engine::ui::Button* buttonPanel = nullptr;
    engine::ui::Button* btnClick = nullptr;
    engine::ui::Button* button_close = nullptr;

    void reportClickForTest() { reportClick(); }

  private:
    void reportClick();
    bool closed_ = false;
};
