#pragma once
// A tip bubble of the tutorial (available; nothing creates it).
#include "ui/base/ViewBase.h"

namespace engine::ui {
class Text;
}

class ViewGuideTip : public ViewBase {
  public:
    std::string getSourceName() override { return "ui://PanelGuide/ViewGuideTip"; }
    void getExportNodeNames() override;
    void onCreate() override {}

    engine::ui::Text* labelContent = nullptr;
};
