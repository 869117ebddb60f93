#pragma once
// Base of the bundle and asset operations the manager runs once per frame. As a frame-driven wait
// it continues while IsDone() is false.
#include <memory>
#include <string>

#include "engine/res/Asset.h"

class AssetBundleLoadOperation {
  public:
    virtual ~AssetBundleLoadOperation() = default;
    // The enumerator side: true while the operation is not done.
    bool MoveNext() { return !IsDone(); }
    void Reset() {}
    // True while the operation still needs per-frame updates.
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
  public:
    // The loaded asset, or null until done and after any failure.
    virtual engine::AssetPtr GetAsset() = 0;
    template <typename T>
    std::shared_ptr<T> GetAsset() {
        return std::dynamic_pointer_cast<T>(GetAsset());
    }
};
