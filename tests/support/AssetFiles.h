#pragma once
// The committed asset file of a key ("Assets/..." under the repo's assets folder) as JSON; null when
// the key is not an asset key, the file is missing or it does not parse.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

inline nlohmann::ordered_json readAssetJson(const std::string& key) {
    if (key.rfind("Assets/", 0) != 0) return nullptr;
    std::ifstream in(std::string(GR_SOURCE_DIR) + "/assets/" + key.substr(7));
    if (!in) return nullptr;
    try {
        return nlohmann::ordered_json::parse(in);
    } catch (...) {
        return nullptr;
    }
}
