#pragma once
// Loads a named asset with all its sub-assets at once (in the frame the bundle becomes available);
// a bundle holds one asset, so the list is that asset, or empty after a failure.
#include <functional>
#include <string>
#include <vector>

#include "framework/assets/AssetBundleLoadAssetOperationSubAssets.h"

class AssetBundleLoadAssetOperationSubAssetsFull : public AssetBundleLoadAssetOperationSubAssets {
  public:
    AssetBundleLoadAssetOperationSubAssetsFull(std::string bundleName, std::string assetName,
                                               engine::AssetType type,
                                               std::function<void()> onLoaded = nullptr)
        : m_AssetBundleName(std::move(bundleName)),
          m_AssetName(std::move(assetName)),
          m_Type(type),
          onLoaded(std::move(onLoaded)) {}

    bool Update() override;
    bool IsDone() override;
    std::vector<engine::AssetPtr> GetAsset() override {
        return m_Loaded ? m_Request : std::vector<engine::AssetPtr>{};
    }

    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    engine::AssetType m_Type;
    std::vector<engine::AssetPtr> m_Request;
    std::function<void()> onLoaded;

  private:
    bool m_Loaded = false;
    bool m_ErrorLogged = false;
};
