#pragma once
// Build and path constants of the game.
#include <string>

struct AppConst {
    static constexpr const char* PublishAssetDirName = "StreamingAssets";
    static constexpr const char* ResourceNameSplit = "_";
    static constexpr bool H5Mode = false;
    static constexpr const char* kSimulateAssetBundles = "SimulateAssetBundles";
    static constexpr int m_SimulateAssetBundleInEditor = -1;
    static int SimulateAssetBundleInEditor() { return 0; }
    // The packed content folder (the app sets it from --content-dir).
    static inline std::string StreamingAssetsPath = "build/content";
    // Base location of the asset bundles.
    static std::string AppContentPath() { return "file://" + StreamingAssetsPath + "/"; }
};
