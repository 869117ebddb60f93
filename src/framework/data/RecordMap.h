#pragma once
// A save key holding a JSON object of id -> record (items, regeneration, advertisement counts).
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "framework/data/FileRecord.h"

struct RecordMap {
    // Fills out from the key; a missing key leaves it empty, an unreadable one logs
    // "<owner>.loadRecord error:" and leaves it empty.
    template <typename T>
    static void load(const std::string& key, nlohmann::ordered_map<std::string, T>& out, const char* owner) {
        out.clear();
        auto text = FileRecord::getData(key);
        if (!text || text->empty()) return;
        try {
            auto j = nlohmann::ordered_json::parse(*text);
            if (!j.is_object()) throw std::runtime_error("not a JSON object");
            for (auto& [id, v] : j.items()) out[id] = v.template get<T>();
        } catch (const std::exception& e) {
            engine::Log::error(std::string(owner) + ".loadRecord error:" + e.what());
            out.clear();
        }
    }
    template <typename T>
    static void save(const std::string& key, const nlohmann::ordered_map<std::string, T>& map) {
        auto j = nlohmann::ordered_json::object();
        for (const auto& [id, v] : map) j[id] = v;
        FileRecord::setData(key, j.dump());
    }
};
