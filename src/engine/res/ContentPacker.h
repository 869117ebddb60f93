#pragma once
// Packs a folder of staged content (asset keys as relative paths) into one bundle per asset plus the
// manifest bundle "StreamingAssets". A text asset that names another asset's key depends on it.
#include <map>
#include <string>

namespace engine {

class ContentPacker {
  public:
    // Asset key -> file bytes, for every regular file under stageDir (hidden names skipped).
    static bool collect(const std::string& stageDir, std::map<std::string, std::string>& assets,
                        std::string* error);
    // Writes the bundles and the manifest into outDir and removes bundle files of earlier packs.
    // Returns the number of bundles written, or -1 with a reason.
    static int pack(const std::map<std::string, std::string>& assets, const std::string& outDir,
                    std::string* error);
    // The bundle file name of an asset: lower-cased base name, "_", the content hash.
    static std::string bundleFileName(const std::string& key, const std::string& bytes);
};

}  // namespace engine
