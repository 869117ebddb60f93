#pragma once
// Settings: music, sound effects, vibration and video-recording switches (controller "state" on each
// switch node: page 0 on, page 1 off), the customer-service text, the host's advanced settings.
#include <string_view>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Controller;
class Group;
class Text;
}  // namespace engine::ui
class ScaleButton;

class PanelSetting : public PanelBase {
  public:
    enum class Tap { Music, Sound };
    // The hidden tap sequence that opens the debug menu: the build setting GR_DEBUG_TAP_SEQUENCE, one
    // letter a tap ('m' music, 's' sound). Empty: no sequence opens the menu.
    static std::vector<Tap> debugSequence;
    // The taps of a letter text; nothing at all when a letter is neither 'm' nor 's'.
    static std::vector<Tap> parseSequence(std::string_view letters);

    PanelSetting();
    std::string getSourceName() override { return "ui://main/PanelSetting"; }
    std::string PANEL_NAME() const override { return "设置界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    void initDebug() {}

    void on_click_buttonSwitchMusic();
    void on_click_buttonSwitchEffect();
    void on_click_buttonShake();
    void on_click_buttonSwithchVideo();
    void on_click_buttonAdvanceSetting();
    void on_click_buttonClose() { close(false); }

    engine::ui::Controller* musicCtrl = nullptr;
    engine::ui::Controller* soundCtrl = nullptr;
    engine::ui::Controller* videoRecordCtrl = nullptr;
    engine::ui::Controller* vibrateCtrl = nullptr;
    bool bClickWrong = false;
    int countClick = 0;
    engine::ui::Text* labelMail = nullptr;
    engine::ui::Button* buttonAdvanceSetting = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    ScaleButton* buttonSwitchMusic = nullptr;
    ScaleButton* buttonSwitchEffect = nullptr;
    ScaleButton* buttonShake = nullptr;
    ScaleButton* buttonSwithchVideo = nullptr;
    engine::ui::Group* groupShake = nullptr;
    engine::ui::Group* groupVideoRecord = nullptr;
    // Times the hidden sequence has opened the debug menu.
    int debugOpened = 0;

  private:
    void feedSequence(Tap tap);
};
