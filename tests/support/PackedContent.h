#pragma once
// The build's packed content as the game reads it: the template of an asset key from build/content.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/res/AssetBundle.h"
#include "engine/res/BundleLoader.h"
#include "engine/res/TemplateAsset.h"

namespace support {

// The packed template of an asset key (null when it is missing).
inline nlohmann::ordered_json packedTemplate(const std::string& key) {
    namespace fs = std::filesystem;
    const std::string base = engine::AssetBundle::toLower(engine::AssetBundle::baseNameForKey(key)) + "_";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(GR_BUILD_DIR) / "content", ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind(base, 0) != 0 || name.find('_', base.size()) != std::string::npos) continue;
        std::string bytes, error;
        if (!engine::BundleLoader::readFile(e.path().string(), bytes, &error)) return nullptr;
        auto bundle = engine::AssetBundle::parse(bytes, &error);
        if (!bundle) return nullptr;
        auto asset = std::dynamic_pointer_cast<engine::TemplateAsset>(bundle->loadAsset(
            engine::AssetBundle::assetNameForKey(key), engine::AssetType::Template, &error));
        return asset ? asset->json() : nullptr;
    }
    return nullptr;
}

}  // namespace support
