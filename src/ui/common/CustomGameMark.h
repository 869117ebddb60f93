#pragma once
// A mark holder: binds its loader, nothing more.
#include "engine/ui/Loader.h"
#include "ui/base/CustomComponent.h"

class CustomGameMark : public CustomComponent {
  public:
    std::string getSourceName() override { return "ui://main/CustomGameMark"; }
    void getExportNodeNames() override { mark = getChildAs<engine::ui::Loader>("cc_mark"); }
    engine::ui::Loader* mark = nullptr;
};
