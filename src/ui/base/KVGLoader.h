#pragma once
// The loader class of every layout: also shows images from web addresses ("http...").
#include "engine/ui/Loader.h"

class KVGLoader : public engine::ui::Loader {
  public:
    void LoadExternal();
    void FreeExternal(const std::shared_ptr<engine::ui::UITexture>& texture) {}
    // Release handler of the wrapped web textures (they stay in the web cache).
    static void CustomFreeExternal(const std::shared_ptr<engine::ui::UITexture>& texture) {}

  protected:
    void loadExternal() override { LoadExternal(); }
    void freeExternal(const std::shared_ptr<engine::ui::UITexture>& tex) override { FreeExternal(tex); }
};
