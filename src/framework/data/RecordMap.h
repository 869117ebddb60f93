#pragma once
// A save key holding a JSON object of id -> record (items, regeneration, advertisement counts).
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/RecordValue.h"

struct RecordMap {
    // Fills out from the key; a missing key leaves it empty, an unreadable one logs
    // "<owner>.loadRecord error:" and leaves it empty. One entry of the wrong shape is skipped and
    // logged, the others load; values clamped into range are logged too (readEntry of the type).
    // What could not be read is kept aside with the record before the key next changes.
    template <typename Map>
    static void load(const std::string& key, Map& out, const char* owner) {
        using T = typename Map::mapped_type;
        out.clear();
        auto text = FileRecord::getData(key);
        if (!text || text->empty()) return;
        std::string error;
        auto j = engine::BoundedJson::parse(*text, &error);
        if (j && !j->is_object()) error = "not a JSON object";
        if (!error.empty()) {
            engine::Log::error(std::string(owner) + ".loadRecord error:" + error);
            RecordDamage::keepWhenChanged(key);
            return;
        }
        for (auto& [id, v] : j->items()) {
            T value{};
            std::string why, note;
            using recordvalue::readEntry;
            if (!readEntry(v, value, why, note)) {
                engine::Log::error(std::string(owner) + ".loadRecord error: entry " + id + " skipped: " + why);
                RecordDamage::keepWhenChanged(key);
                continue;
            }
            if (!note.empty()) engine::Log::warn(std::string(owner) + ".loadRecord: entry " + id + ": " + note);
            out[id] = std::move(value);
        }
    }
    template <typename T>
    static void save(const std::string& key, const nlohmann::ordered_map<std::string, T>& map) {
        auto j = nlohmann::ordered_json::object();
        for (const auto& [id, v] : map) j[id] = v;
        FileRecord::setData(key, j.dump());
    }
};
