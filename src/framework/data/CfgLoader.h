#pragma once
// Reads the configuration asset (all 73 tables) once into db::_allDbs.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/data/AllDbType.h"
#include "framework/data/CfgCheck.h"

class CfgLoader {
  public:
    static constexpr const char* CFG_ASSET = "Assets/Game/cfg/allCfgDb.json";

    static inline bool merged_cfg = true;
    static inline bool compress_cfg = false;
    static inline bool loaded = false;

    // Start-up entry. `text` is the asset's content, or null when the asset is missing. Reports through
    // `callback` exactly once, after "CFG_LOAD_FINISH": true when the tables are in place. A second call
    // once loaded reports again at once without reading anything.
    static void init(const std::string* text, std::function<void(bool)> callback);

    // Parses the text and, when it parses, replaces the loaded tables. On failure the tables in place
    // stay and lastError() says why.
    static bool loadFromText(const std::string& text);
    // The same for a file (tests, tools).
    static bool loadFromFile(const std::string& path);
    // The shipped asset of the source tree.
    static std::string sourceAssetPath();
    static bool loadFromSource();
    // The asset as staged by the content build (`stageRoot` holds "Assets/...").
    static bool loadFromStage(const std::string& stageRoot);

    // Builds the tables from a parsed document without touching db::_allDbs (the checker uses this).
    static bool decode(const nlohmann::ordered_json& doc, db::AllDbType& out, std::string& error);

    static const std::string& lastError() { return lastError_; }
    // What the loaded tables hold that a run could not end on (CfgCheck::unendingRuns), each logged at
    // load; the modes do not start runs on it.
    static const std::vector<CfgCheck::Refusal>& refusals() { return refusals_; }
    // The refusals of a table's row, or of any of its rows when `row` is empty, joined by "; "; ""
    // when there are none. A refusal of the whole table counts for every row.
    static std::string refused(const std::string& table, const std::string& row = "");
    // Drops the tables and the loaded flag (tests).
    static void reset();

  private:
    static void processCfg(db::AllDbType& all);
    static inline std::string lastError_;
    static inline std::vector<CfgCheck::Refusal> refusals_;
};
