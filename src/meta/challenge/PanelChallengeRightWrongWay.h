#pragma once
// The way choice the freed captive offers: the right way or the wrong way, each switching the run at
// once. The run holds its pause while the dialog is open; there is no way out without a choice.
#include <string>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
}

class PanelChallengeRightWrongWay : public PanelBase {
  public:
    static constexpr const char* EFFECT_RIGHT = "Assets/Artist/effect/prefab/fx_ui_rec_gold.prefab";
    static constexpr const char* EFFECT_WRONG = "Assets/Artist/effect/prefab/fx_ui_rec_red.prefab";

    std::string getSourceName() override { return "ui://challengeRightWrongWay/PanelChallengeRightWrongWay"; }
    std::string PANEL_NAME() const override { return "挑战模式正道魔道选择界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void on_click_buttonWrongWay();
    void on_click_buttonRightWay();
    // "GAME_RESUME_CHALLENGE" once, then the dialog closes.
    void doClose();

    engine::ui::Button* buttonWrongWay = nullptr;
    engine::ui::Button* buttonRightWay = nullptr;

  private:
    bool done_ = false;
};
