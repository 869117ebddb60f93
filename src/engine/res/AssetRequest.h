#pragma once
// The load of one named asset from a bundle; done on a later frame with the asset or an error.
#include <memory>

#include "engine/res/Asset.h"
#include "engine/res/AsyncOperation.h"

namespace engine {

class AssetRequest : public AsyncOperation {
  public:
    const AssetPtr& asset() const { return asset_; }
    // The asset if it is a T, else null.
    template <typename T>
    std::shared_ptr<T> assetAs() const {
        return std::dynamic_pointer_cast<T>(asset_);
    }

    void finish(AssetPtr asset, std::string error) {
        asset_ = std::move(asset);
        complete(std::move(error));
    }

  private:
    AssetPtr asset_;
};

}  // namespace engine
