#pragma once
// The read of one bundle file; done on a later frame with the bundle or an error.
#include <memory>

#include "engine/res/AssetBundle.h"
#include "engine/res/AsyncOperation.h"

namespace engine {

class BundleRequest : public AsyncOperation {
  public:
    explicit BundleRequest(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    // The bundle, or null until done and after a failure.
    const std::shared_ptr<AssetBundle>& bundle() const { return bundle_; }

    void finish(std::shared_ptr<AssetBundle> bundle, std::string error) {
        bundle_ = std::move(bundle);
        complete(std::move(error));
    }

  private:
    std::string url_;
    std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
