#pragma once
// Reads one bundle file by URL through the engine's bundle loader.
#include "engine/res/BundleLoader.h"
#include "framework/assets/AssetBundleDownloadOperation.h"

class AssetBundleDownloadFromWebOperation : public AssetBundleDownloadOperation {
  public:
    AssetBundleDownloadFromWebOperation(std::string assetBundleName, std::string url, double timeoutSeconds)
        : AssetBundleDownloadOperation(std::move(assetBundleName)),
          m_WWW(engine::BundleLoader::readAsync(url, timeoutSeconds)),
          m_Url(std::move(url)) {}

    bool downloadIsDone() override { return !m_WWW || m_WWW->isDone(); }
    void FinishDownload() override {
        if (!m_WWW) return;
        error = m_WWW->error();
        if (!error.empty()) return;
        if (m_WWW->bundle()) {
            assetBundle = std::make_shared<LoadedAssetBundle>(m_WWW->bundle());
        } else {
            error = assetBundleName + " is not a valid asset bundle.";
        }
        m_WWW.reset();
    }
    std::string GetSourceURL() override { return m_Url; }

  private:
    std::shared_ptr<engine::BundleRequest> m_WWW;
    std::string m_Url;
};
