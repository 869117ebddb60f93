/*
 * Declares a panel whose content arrives as NativeData pointers that may be null and whose click
 * buttons share one handler. contentOf turns loaded data into such a pointer, fillIcon and
 * loadFromData take it, and the state they leave behind gates the click reports. The panel stores
 * none of these pointers, so the data has to live only as long as the call.
 */
#pragma once
// A native interstitial drawn by the game; its click areas follow the remote native_insert_mode.
#include <memory>

#include "framework/services/SdkStruct.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Loader;
class Text;
}  // namespace engine::ui
class Timer;

// None holds only before the first fill, so that fill, with content or empty, is not skipped as a
// repeat.
enum class PanelState { None = 0, Fill = 1, Empty = 2 };

class PanelLocalInterstitial : public PanelBase {
  public:
    PanelLocalInterstitial();
    std::string getSourceName() override { return "ui://channel/PanelLocalInterstitial"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void close(bool imm = false) override;

    // Null when the advertisement brought no content.
    static const SdkStruct::NativeData* contentOf(const NativeAdvLoadedData& d);

    void fillIcon(const SdkStruct::NativeData* nativeData);
    void fillEmpty();
    void initClickType();
    void loadFromData(const SdkStruct::NativeData* nativeData);
    bool canFillUi() const { return !isDisposed() && bInited; }

    void on_click_area() { reportClick(); }
    void on_click_button_close() { close(false); }

    std::string advName;
    AdvUserData userData;
    PanelState state = PanelState::None;
    bool bInited = false;
    engine::ui::Text* advTitle = nullptr;
    engine::ui::Text* advDesc = nullptr;
    engine::ui::Loader* advIcon = nullptr;
    engine::ui::Button* buttonFull = nullptr;
    engine::ui::Button* buttonPanel = nullptr;
    engine::ui::Button* buttonPanelSmall = nullptr;
    engine::ui::Button* btnClick = nullptr;
    engine::ui::Button* button_close = nullptr;

  private:
    void reportClick();
    bool closed_ = false;
};
