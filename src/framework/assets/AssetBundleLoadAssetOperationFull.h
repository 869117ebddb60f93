#pragma once
// Loads one named asset of a type from a bundle once the bundle (and its dependencies) are loaded.
// It waits for the manifest when asked before the manifest is installed, and gives up after its
// time-out.
#include <memory>
#include <string>

#include "engine/res/AssetRequest.h"
#include "framework/assets/AssetBundleLoadOperation.h"

class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
  public:
    // bundleName is the full name, or the lower-case base name while waitForManifest is set.
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, engine::AssetType type,
                                      bool waitForManifest);

    bool Update() override;
    bool IsDone() override;
    engine::AssetPtr GetAsset() override;
    using AssetBundleLoadAssetOperation::GetAsset;

    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    engine::AssetType m_Type;
    std::shared_ptr<engine::AssetRequest> m_Request;

  protected:
    bool timedOut();
    bool m_WaitForManifest;
    double m_Deadline;
    bool m_ErrorLogged = false;
};
