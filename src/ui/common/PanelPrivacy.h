#pragma once
// The document viewer: fetches a policy document (JSON member "policyText") and shows it in a
// scrolling list.
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class List;
class Text;
}  // namespace engine::ui

class PanelPrivacy : public PanelBase {
  public:
    PanelPrivacy();
    std::string getSourceName() override { return "ui://channel/PanelPrivacy"; }
    std::string PANEL_NAME() const override { return "隐私政策界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void on_click_buttonYes() { close(false); }

    // Applies a GET answer: the reply's "policyText" becomes the text; anything else changes nothing.
    void onDocument(bool success, const std::string& reply);

    engine::ui::Text* labelTitle = nullptr;
    engine::ui::Text* text_desc = nullptr;
    engine::ui::List* list = nullptr;
    engine::ui::Button* buttonYes = nullptr;
};
