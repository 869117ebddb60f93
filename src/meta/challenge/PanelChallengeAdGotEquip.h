/*
 * Declares the gift panel and the cell that shows its piece. The opener passes a context whose
 * callback runs on closing, whether or not the piece was won.
 */
#pragma once
// The gift after a lost run: one random piece for a video.
#include <functional>
#include <string>

#include "ui/base/CustomComponent.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Controller;
class Graph;
class Loader;
class Text;
}  // namespace engine::ui

// Passed when the panel is opened; an empty cb is allowed and simply skipped.
struct PanelChallengeAdGotEquipContext {
    std::function<void()> cb;
};

class CustomItemAdGotEquip : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://challengeAdGotEquip/CustomItemAdGotEquip";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void setGameInfo(int equipId);

    // Stays 0 until setGameInfo() gives the cell its piece.
    int equipId = 0;
    engine::ui::Controller* pinLevelState = nullptr;
    engine::ui::Controller* typeState = nullptr;
    engine::ui::Controller* rareState = nullptr;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Text* labelLevel = nullptr;
    engine::ui::Node* graphSaoGuang = nullptr;
    engine::ui::Node* comSaoGuang = nullptr;
};

class PanelChallengeAdGotEquip : public PanelBase {
  public:
    PanelChallengeAdGotEquip() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://challengeAdGotEquip/PanelChallengeAdGotEquip"; }
    std::string PANEL_NAME() const override { return "天赐神兵（广告获得仙器）弹窗"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void on_click_buttonAd();
    void on_click_buttonClose();
    // Runs the context's callback once, then closes.
    void closeWithCb();

    // Used for the show statistic, for the ad request and to match the success message, so all
    // three must use the same name.
    std::string advId = "ad_got_equip_challenge";
    // Drawn once in onLoaded(); the piece shown is therefore the piece granted.
    int equipId = 0;
    engine::ui::Node* nodeLight = nullptr;
    CustomItemAdGotEquip* comItem = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Graph* graphReferPos = nullptr;

  private:
    // Once true, the ad button, ad results and further closes have no effect.
    bool done_ = false;
};
