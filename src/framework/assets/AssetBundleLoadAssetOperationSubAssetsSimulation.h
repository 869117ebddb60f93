#pragma once
// A sub-asset operation that is done from the start with a list already at hand.
#include "framework/assets/AssetBundleLoadAssetOperationSubAssets.h"

class AssetBundleLoadAssetOperationSubAssetsSimulation : public AssetBundleLoadAssetOperationSubAssets {
  public:
    explicit AssetBundleLoadAssetOperationSubAssetsSimulation(std::vector<engine::AssetPtr> simulatedObjects)
        : m_SimulatedObjects(std::move(simulatedObjects)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    std::vector<engine::AssetPtr> GetAsset() override { return m_SimulatedObjects; }

    std::vector<engine::AssetPtr> m_SimulatedObjects;
};
