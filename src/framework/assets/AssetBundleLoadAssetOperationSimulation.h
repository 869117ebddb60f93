#pragma once
// An asset operation that is done from the start with an object already at hand.
#include "framework/assets/AssetBundleLoadOperation.h"

class AssetBundleLoadAssetOperationSimulation : public AssetBundleLoadAssetOperation {
  public:
    explicit AssetBundleLoadAssetOperationSimulation(engine::AssetPtr simulatedObject)
        : m_SimulatedObject(std::move(simulatedObject)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    engine::AssetPtr GetAsset() override { return m_SimulatedObject; }
    using AssetBundleLoadAssetOperation::GetAsset;

    engine::AssetPtr m_SimulatedObject;
};
