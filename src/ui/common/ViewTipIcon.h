#pragma once
// A floating item icon with a signed amount; plays its layout's "in" transition, then disposes itself.
#include "ui/base/ViewBase.h"

namespace engine::ui {
class Loader;
class Text;
}  // namespace engine::ui

class ViewTipIcon : public ViewBase {
  public:
    std::string getSourceName() override { return "ui://base/ViewTipIcon"; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(const std::string& itemId, int amount);

    engine::ui::Component* comNode = nullptr;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Text* labelAmount = nullptr;
};
