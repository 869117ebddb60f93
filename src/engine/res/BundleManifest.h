#pragma once
// The manifest asset of the bundle "StreamingAssets": every bundle's full name, in order, and each
// bundle's full (transitive) dependency list.
#include <map>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class BundleManifest : public Asset {
  public:
    // The type that loads of this class ask for.
    static constexpr AssetType kType = AssetType::Manifest;
    static constexpr const char* kBundleName = "StreamingAssets";
    static constexpr const char* kAssetName = "assetbundlemanifest";

    AssetType type() const override { return AssetType::Manifest; }

    void add(const std::string& bundle, std::vector<std::string> dependencies);
    const std::vector<std::string>& allBundles() const { return bundles_; }
    // Every bundle the named one needs, directly or through others; empty for an unknown name.
    std::vector<std::string> dependencies(const std::string& bundle) const;

    std::string toJson() const;
    // Null with a reason when the text is not a manifest.
    static std::shared_ptr<BundleManifest> fromJson(const std::string& text, std::string* error);

  private:
    std::vector<std::string> bundles_;
    std::map<std::string, std::vector<std::string>> deps_;
};

}  // namespace engine
