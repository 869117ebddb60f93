#pragma once
// One column of a configuration row: its JSON member name and the member it maps to.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace db {

// Column types of the tables (names used by the column lists in CfgTables.h).
using cfg_int = int32_t;
using cfg_float = float;
using cfg_bool = bool;
using cfg_text = std::string;
using cfg_ints = std::vector<int32_t>;
using cfg_floats = std::vector<float>;
using cfg_texts = std::vector<std::string>;

template <typename Row>
struct CfgField {
    using Member = std::variant<cfg_int Row::*, cfg_float Row::*, cfg_bool Row::*, cfg_text Row::*,
                                cfg_ints Row::*, cfg_floats Row::*, cfg_texts Row::*>;
    const char* name;
    Member member;
};

// Reads one JSON value as a column type. False (and `out` untouched) when the value has another type;
// `why` then names the expected type.
bool cfgRead(const nlohmann::ordered_json& v, cfg_int& out, const char*& why);
bool cfgRead(const nlohmann::ordered_json& v, cfg_float& out, const char*& why);
bool cfgRead(const nlohmann::ordered_json& v, cfg_bool& out, const char*& why);
bool cfgRead(const nlohmann::ordered_json& v, cfg_text& out, const char*& why);
bool cfgRead(const nlohmann::ordered_json& v, cfg_ints& out, const char*& why);
bool cfgRead(const nlohmann::ordered_json& v, cfg_floats& out, const char*& why);
bool cfgRead(const nlohmann::ordered_json& v, cfg_texts& out, const char*& why);

// Logs a member that could not be read; the column keeps its zero value.
void cfgReportBadMember(const std::string& table, const std::string& key, const char* column,
                        const char* why);

// Fills a row from a JSON object by member name. Missing or null members keep their zero value; a member
// of the wrong type keeps it too, with a logged line. Members that name no column are ignored.
template <typename Row>
void cfgReadRow(const nlohmann::ordered_json& obj, Row& row, const std::string& table,
                const std::string& key) {
    for (const auto& f : Row::fields()) {
        auto it = obj.find(f.name);
        if (it == obj.end() || it->is_null()) continue;
        std::visit(
            [&](auto member) {
                const char* why = nullptr;
                if (!cfgRead(*it, row.*member, why)) cfgReportBadMember(table, key, f.name, why);
            },
            f.member);
    }
}

// Writes a row back as a JSON object, members in column order.
template <typename Row>
nlohmann::ordered_json cfgWriteRow(const Row& row) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& f : Row::fields()) {
        std::visit([&](auto member) { out[f.name] = row.*member; }, f.member);
    }
    return out;
}

}  // namespace db
