#pragma once
// A masked image holder: shows a texture in its clipped canvas loader.
#include <memory>

#include "engine/ui/Loader.h"
#include "ui/base/CustomComponent.h"

class CustomMaskLoader : public CustomComponent {
  public:
    std::string getSourceName() override { return "ui://main/CustomMaskLoader"; }
    void getExportNodeNames() override { canvas = getChildAs<engine::ui::Loader>("cc_canvas"); }
    // The texture stays the caller's.
    void setTexture(std::shared_ptr<engine::ui::UITexture> tex2d) {
        if (canvas) canvas->setTexture(std::move(tex2d));
    }
    engine::ui::Loader* canvas = nullptr;
};
