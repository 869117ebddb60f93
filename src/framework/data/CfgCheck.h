#pragma once
// Cross-reference check of the configuration asset: every id a row names exists in the table it names,
// every row sits under its own key, and every asset key names a staged asset.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class CfgCheck {
  public:
    struct Report {
        std::vector<std::string> errors;         // dangling ids, misfiled rows, clashing keys
        std::vector<std::string> missingAssets;  // "table[key].column: asset key"
        // Missing keys of columns whose content has partly arrived (some of their keys are staged).
        std::vector<std::string> partialAssets;
        int assetKeys = 0;  // asset keys looked at
        bool ok() const { return errors.empty(); }
    };
    using AssetExists = std::function<bool(const std::string& assetKey)>;

    // Checks a parsed configuration. Asset keys are checked only when `assetExists` is given.
    static Report check(const nlohmann::ordered_json& doc, const AssetExists& assetExists = nullptr);
    // Reads and checks a configuration file; a file that does not parse is one error.
    static Report checkFile(const std::string& path, const AssetExists& assetExists = nullptr);
    // Asset keys ("Assets/...") found as files under any of the staging roots (each root holds "Assets/").
    static AssetExists stagedAssets(std::vector<std::string> roots);
};
