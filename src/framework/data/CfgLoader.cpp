/*
 * Builds the configuration tables from one JSON text and publishes them through db::_allDbs. init,
 * loadFromFile and its two wrappers all end in loadFromText, which parses, decodes into a fresh
 * AllDbType, merges the banner points, runs CfgCheck and only then swaps the new tables in. A
 * failure before the swap leaves the old tables and refusals in place. `loaded` belongs to init
 * and reset alone: loading through loadFromText or a file does not set it.
 */
#include "framework/data/CfgLoader.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "framework/data/CfgNotify.h"
#include "framework/data/db.h"

using nlohmann::ordered_json;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A table the asset lacks, or holds in another shape, stays empty; the rest of the load goes on.
const ordered_json* tableOf(const ordered_json& doc, const char* name, bool wantArray, std::string& missing) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        // Absent names gather in `missing`, which decode logs as one warning; a wrong shape is
        // logged here at once and is not added.
        missing += (missing.empty() ? "" : ", ") + std::string(name);
        return nullptr;
    }
    if (wantArray ? !it->is_array() : !it->is_object()) {
        engine::Log::error(
            engine::str("cfg table ", name, ": expected ", wantArray ? "an array" : "an object"));
        return nullptr;
    }
    // Points into `doc`, so it holds only while the document lives unchanged.
    return &*it;
}

template <typename Row>
bool readRow(const ordered_json& v, Row& row, const std::string& table, const std::string& key) {
    if (!v.is_object()) {
        engine::Log::warn(engine::str("cfg ", table, "[", key, "]: row is not an object, skipped"));
        return false;
    }
    db::cfgReadRow(v, row, table, key);
    return true;
}

// The JSON member name becomes the map key. The row's own key column is read as plain data and is
// not compared with it.
template <typename Row>
void readKeyed(const ordered_json& doc, const char* name, db::MapBase<Row>& out, std::string& missing) {
    const ordered_json* t = tableOf(doc, name, false, missing);
    if (!t) return;
    for (const auto& [key, v] : t->items()) {
        Row row;
        if (readRow(v, row, name, key)) out.add(key, std::move(row));
    }
}

template <typename Row>
void readGrouped(const ordered_json& doc, const char* name, db::MapBase<db::ArrBase<Row>>& out,
                 std::string& missing) {
    const ordered_json* t = tableOf(doc, name, false, missing);
    if (!t) return;
    for (const auto& [key, v] : t->items()) {
        if (!v.is_array()) {
            engine::Log::warn(engine::str("cfg ", name, "[", key, "]: group is not an array, skipped"));
            continue;
        }
        db::ArrBase<Row> group;
        for (size_t i = 0; i < v.size(); ++i) {
            Row row;
            // Labelled by place in the JSON array, so the third row under "5" logs as "5#2". A
            // non-object element is left out, and the rows after it move up by one.
            if (readRow(v[i], row, name, engine::str(key, "#", i))) group.add(std::move(row));
        }
        out.add(key, std::move(group));
    }
}

template <typename Row>
void readList(const ordered_json& doc, const char* name, db::ArrBase<Row>& out, std::string& missing) {
    const ordered_json* t = tableOf(doc, name, true, missing);
    if (!t) return;
    for (size_t i = 0; i < t->size(); ++i) {
        Row row;
        // A list row that is not an object still takes its position, so later rows keep their index.
        readRow((*t)[i], row, name, std::to_string(i));
        out.add(std::move(row));
    }
}

template <typename To, typename From>
void copyByName(To& to, const From& from) {
    for (const auto& tf : To::fields()) {
        for (const auto& ff : From::fields()) {
            // Both names are char pointers; without the string_view, the comparison would test
            // addresses instead of text.
            if (std::string_view(tf.name) != ff.name) continue;
            std::visit(
                [&](auto toMember, auto fromMember) {
                    using A = std::remove_reference_t<decltype(to.*toMember)>;
                    using B = std::remove_cvref_t<decltype(from.*fromMember)>;
                    // visit compiles this lambda for every pair of the seven column types, 49 in
                    // all. Pairs such as text and ints have no valid assignment, so `if constexpr`
                    // has to drop them. Columns that share a name but not a type are therefore
                    // left alone.
                    if constexpr (std::is_same_v<A, B>) to.*toMember = from.*fromMember;
                },
                tf.member, ff.member);
        }
    }
}

}  // namespace

void CfgLoader::init(const std::string* text, std::function<void(bool)> callback) {
    auto report = [&](bool success) {
        // Set on failure too, so a later init reports again without a new attempt until reset is
        // called. It is set before the event, so listeners already see it as true.
        loaded = true;
        db::cfgNotify("CFG_LOAD_FINISH");
        if (callback) callback(success);
    };
    if (loaded) {
        // The answer follows the tables in place, not the outcome of the first call.
        report(db::_allDbs != nullptr);
        return;
    }
    if (!merged_cfg) {
        engine::Log::error("暂时未接入非合并配置表的读取方式!!!");
        report(false);
        return;
    }
    if (!text) {
        lastError_ = engine::str("config asset missing: ", CFG_ASSET);
        engine::Log::error(lastError_);
        report(false);
        return;
    }
    report(loadFromText(*text));
}

bool CfgLoader::loadFromText(const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    // The `false` turns exceptions off: bad text gives a discarded value instead of a throw.
    ordered_json doc = ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Report the position of the fault; the parser's own message needs a throwing parse.
        try {
            ordered_json again = ordered_json::parse(text);
            (void)again;
        } catch (const std::exception& e) {
            lastError_ = engine::str("config asset does not parse: ", e.what());
        }
        if (lastError_.empty()) lastError_ = "config asset does not parse";
        engine::Log::error(lastError_);
        return false;
    }
    auto all = std::make_unique<db::AllDbType>();
    std::string error;
    if (!decode(doc, *all, error)) {
        lastError_ = error;
        engine::Log::error(lastError_);
        return false;
    }
    engine::Log::info(engine::str("decode cfg cost time:", secondsSince(start)));
    auto initStart = std::chrono::steady_clock::now();
    // Merging comes before the check, so CfgCheck sees the same advertisement table that the rest
    // of the program will use.
    processCfg(*all);
    refusals_ = CfgCheck::unendingRuns(*all);
    // A refusal does not fail the load: the tables still go in, and callers ask refused() before
    // they start a run.
    for (const auto& r : refusals_) engine::Log::error("cfg refused: " + r.text() + "; no run starts on it");
    db::_allDbs = std::move(all);
    lastError_.clear();
    engine::Log::info(engine::str("init cfg cost time:", secondsSince(initStart)));
    return true;
}

bool CfgLoader::decode(const ordered_json& doc, db::AllDbType& out, std::string& error) {
    // This is the one failure decode reports. A document of just {} succeeds and leaves each table
    // empty, with all their names in the warning.
    if (!doc.is_object()) {
        error = "config asset: the top level is not an object";
        return false;
    }
    std::string missing;
// The table name serves twice: as text it is the JSON member to find, as a token the member of
// AllDbType to fill. The key and index arguments are not used here.
#define GR_CFG_KEYED(table, key) readKeyed(doc, #table, out.table, missing);
#define GR_CFG_GROUPED(table, key, index) readGrouped(doc, #table, out.table, missing);
#define GR_CFG_LIST(table) readList(doc, #table, out.table, missing);
    GR_CFG_TABLES(GR_CFG_KEYED, GR_CFG_GROUPED, GR_CFG_LIST)
#undef GR_CFG_KEYED
#undef GR_CFG_GROUPED
#undef GR_CFG_LIST
    if (!missing.empty()) engine::Log::warn("cfg tables missing: " + missing);
    return true;
}

// Banner and interstitial points join the advertisement table, so every point is looked up alike.
void CfgLoader::processCfg(db::AllDbType& all) {
    for (const auto& [key, from] : all.adv_banner_int_db) {
        db::adv_db row;
        copyByName(row, from);
        if (!all.adv_db.add(key, std::move(row))) {
            engine::Log::error(
                engine::str("cfg adv_banner_int_db[", key, "]: key already in adv_db, not merged"));
        }
    }
}

bool CfgLoader::loadFromFile(const std::string& path) {
    // Binary mode keeps the bytes as stored, so parse positions in error messages match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        lastError_ = engine::str("config file not found: ", path);
        engine::Log::error(lastError_);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadFromText(ss.str());
}

std::string CfgLoader::sourceAssetPath() {
    // The source tree spells the folder "assets" while CFG_ASSET begins with "Assets", so the two
    // paths are not interchangeable where file names are case-sensitive.
    return std::string(GR_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json";
}

bool CfgLoader::loadFromSource() { return loadFromFile(sourceAssetPath()); }

bool CfgLoader::loadFromStage(const std::string& stageRoot) {
    return loadFromFile(stageRoot + "/" + CFG_ASSET);
}

std::string CfgLoader::refused(const std::string& table, const std::string& row) {
    std::string out;
    for (const auto& r : refusals_)
        if (r.table == table && (row.empty() || r.row.empty() || r.row == row))
            out += (out.empty() ? "" : "; ") + r.text();
    return out;
}

void CfgLoader::reset() {
    db::_allDbs.reset();
    refusals_.clear();
    loaded = false;
    lastError_.clear();
}
