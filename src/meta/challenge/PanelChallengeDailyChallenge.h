#pragma once
// The daily challenge: the player draws a teleport array on the drawing area and presses OK, which
// spends a daily try (item "30") and sends the player into a bonus stage; with no try left a video
// either enters at once or adds a try.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "ui/base/KVTouchEventContext.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Graph;
class Group;
class Node;
class Text;
}  // namespace engine::ui

class PanelChallengeDailyChallenge : public PanelBase {
  public:
    static constexpr const char* TRIES = "30";
    static constexpr float DOT = 15;
    static constexpr float ENTER_DELAY = 3.5f;

    std::string getSourceName() override { return "ui://challengeDailyChallenge/PanelChallengeDailyChallenge"; }
    std::string PANEL_NAME() const override { return "挑战模式每日挑战界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    // The drawing area's touch handler (screen coordinates).
    void onDrawTouch(KVTouchEventContext& e);
    void enterStage();
    void cleanDrawLine();
    void on_click_buttonOk();
    void on_click_buttonCancel();
    void on_click_buttonAd();
    void on_click_buttonAd2();
    void on_click_buttonClose();
    // The area's centre in screen coordinates.
    glm::vec2 areaCentre() const { return centre_; }

    std::string advId = "daily_challenge_ad_count_challenge";
    std::string effPath = "Assets/Artist/effect/prefab/fx_ui_huafu.prefab";
    std::vector<engine::ui::Graph*> pointsList;
    glm::vec2 lastPos{0, 0};
    bool bStartDraw = false;
    bool bDrawEnd = false;
    bool bAded = false;

    engine::ui::Node* nodeTouchArea = nullptr;
    engine::ui::Graph* graphEff = nullptr;
    engine::ui::Text* labelTip = nullptr;
    engine::ui::Text* labelLeftCount = nullptr;
    engine::ui::Button* buttonCancel = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Node* nodeAdIcon = nullptr;
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonAd2 = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Node* groupBtns = nullptr;

  private:
    void addDot(glm::vec2 screen);
    glm::vec2 centre_{0, 0};
};
