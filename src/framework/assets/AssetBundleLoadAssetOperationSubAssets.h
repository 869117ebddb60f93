#pragma once
// Base of operations that deliver an asset together with its sub-assets, as one list.
#include <vector>

#include "framework/assets/AssetBundleLoadOperation.h"

class AssetBundleLoadAssetOperationSubAssets : public AssetBundleLoadOperation {
  public:
    virtual std::vector<engine::AssetPtr> GetAsset() = 0;
};
