#pragma once
// The read of one bundle file; done once the read completed, with the bundle or an error.
#include <memory>
#include <string>

#include "framework/assets/AssetBundleLoadOperation.h"
#include "framework/assets/LoadedAssetBundle.h"

class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
  public:
    explicit AssetBundleDownloadOperation(std::string name) : assetBundleName(std::move(name)) {}

    bool Update() override {
        if (!done && downloadIsDone()) {
            FinishDownload();
            done = true;
        }
        return !done;
    }
    bool IsDone() override { return done; }

    virtual bool downloadIsDone() = 0;
    virtual void FinishDownload() = 0;
    virtual std::string GetSourceURL() = 0;

    bool done = false;
    std::string assetBundleName;
    std::shared_ptr<LoadedAssetBundle> assetBundle;
    std::string error;
};
