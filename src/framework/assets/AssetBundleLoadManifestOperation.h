#pragma once
// Loads the manifest asset of the manifest bundle and installs it in the manager.
#include <functional>

#include "framework/assets/AssetBundleLoadAssetOperationFull.h"

class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
  public:
    AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName,
                                     std::function<void()> onLoaded)
        : AssetBundleLoadAssetOperationFull(std::move(bundleName), std::move(assetName),
                                            engine::AssetType::Manifest, false),
          onLoaded(std::move(onLoaded)) {}

    bool Update() override;

    std::function<void()> onLoaded;

  private:
    bool m_Installed = false;
};
