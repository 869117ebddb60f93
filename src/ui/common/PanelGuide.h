#pragma once
// The tutorial overlay: a dimming layer, a highlighted hole over the step's target (touches inside the
// hole reach the screen below), four blockers around it, a pointing finger and a tip bubble. Any click
// on it reports "clickGuideMask".
#include <optional>

#include "engine/tween/Tweens.h"
#include "ui/base/PanelBase.h"
#include "ui/common/PanelGuideContext.h"

namespace engine::ui {
class Graph;
class Text;
}  // namespace engine::ui

class PanelGuide : public PanelBase {
  public:
    PanelGuide();
    std::string getSourceName() override { return "ui://PanelGuide/PanelGuide"; }
    std::string PANEL_NAME() const override { return "无效界面"; }
    void Dispose() override;
    void getExportNodeNames() override;
    void onLoaded() override;

    void tryShowTip();
    void tryShowGuideHand();
    void refresh();

    void on_click_graphMask();
    void on_click_graphClick();
    void on_click_graphShow();
    void on_click_graphHand();

    std::optional<PanelGuideContext> ctx;
    engine::SequencePtr tween;
    engine::ui::Component* touchTop = nullptr;
    engine::ui::Component* touchBottom = nullptr;
    engine::ui::Component* touchLeft = nullptr;
    engine::ui::Component* touchRight = nullptr;
    engine::ui::Component* comGuideTip = nullptr;
    engine::ui::Text* labelContent = nullptr;
    engine::ui::Graph* graphMask = nullptr;
    engine::ui::Graph* graphClick = nullptr;
    engine::ui::Graph* graphShow = nullptr;
    engine::ui::Graph* graphHand = nullptr;

  private:
    int frameHook_ = 0;
    // The node's rectangle in the layout's space: left, top, right, bottom.
    glm::vec4 rectInLayout(engine::ui::Node* n) const;
};
