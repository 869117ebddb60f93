#pragma once
// Cross-reference check of the configuration asset: every id a row names exists in the table it names,
// every row sits under its own key, and every asset key names a staged asset.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/AllDbType.h"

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
    // The text of a staged asset, or nullopt when none is staged under the key.
    using AssetText = std::function<std::optional<std::string>(const std::string& assetKey)>;

    // Content a run could not end on, found in the tables: `row` is empty when it is the whole table.
    struct Refusal {
        std::string table;
        std::string row;
        std::string why;
        std::string text() const;  // "table[row]: why"
    };
    // A challenge stage row with a negative number (its enemies could be left without hit points, and
    // a boss without hit points never falls) and a challenge weapon with no level rows, or a level
    // that does no harm. The game refuses these at load; the check reports them as errors.
    static std::vector<Refusal> unendingRuns(const db::AllDbType& all);
    // Why a stage template's text cannot carry a run, or "" when it can: no children at all, or (with
    // needsRoute) no route points ("GamePoints").
    static std::string templateFault(const std::string& text, bool needsRoute);

    // Checks a parsed configuration. Asset keys are checked only when `assetExists` is given.
    // With `assetText`, the stage templates the stage rows name are read and checked too.
    static Report check(const nlohmann::ordered_json& doc, const AssetExists& assetExists = nullptr,
                        const AssetText& assetText = nullptr);
    // Reads and checks a configuration file; a file that does not parse is one error.
    static Report checkFile(const std::string& path, const AssetExists& assetExists = nullptr,
                            const AssetText& assetText = nullptr);
    // Asset keys ("Assets/...") found as files under any of the staging roots (each root holds "Assets/").
    static AssetExists stagedAssets(std::vector<std::string> roots);
    static AssetText stagedText(std::vector<std::string> roots);
};
