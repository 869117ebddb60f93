#pragma once
// Build and path constants of the game.
#include <string>

#include "engine/res/BundleLoader.h"

struct AppConst {
    static constexpr const char* PublishAssetDirName = "StreamingAssets";
    static constexpr const char* ResourceNameSplit = "_";
    static constexpr bool H5Mode = false;
    static constexpr const char* kSimulateAssetBundles = "SimulateAssetBundles";
    static constexpr int m_SimulateAssetBundleInEditor = -1;
    static int SimulateAssetBundleInEditor() { return 0; }
    // Base location of the asset bundles (the packed content folder, --content-dir).
    static std::string AppContentPath() { return engine::BundleLoader::contentUrl(); }
};
