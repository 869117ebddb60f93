#pragma once
// A bundle that finished loading, with the number of loads that hold it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/res/AssetBundle.h"

class LoadedAssetBundle {
  public:
    explicit LoadedAssetBundle(std::shared_ptr<engine::AssetBundle> bundle = nullptr)
        : m_AssetBundle(std::move(bundle)) {}

    // Unloads the bundle with the objects loaded from it, then raises unload.
    void OnUnload() {
        if (m_AssetBundle) m_AssetBundle->unload();
        m_AssetBundle.reset();
        auto handlers = unload;
        for (auto& h : handlers)
            if (h) h();
    }

    std::shared_ptr<engine::AssetBundle> m_AssetBundle;
    int m_ReferencedCount = 1;
    std::vector<std::function<void()>> unload;
};
