/*
 * Lays a remote JSON configuration over the static fields of rixa_db. GR_RIXA_FIELDS is expanded
 * once into default values and once into names with field pointers, so one index fits both lists.
 * apply parses the text, converts each known key to the type of its field, fills up short lists
 * and only then stores. hotfix runs apply, then the onApplied hook, then sends the change notice.
 */
#include "framework/data/rixa_db.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_set>

#include "engine/core/Log.h"
#include "framework/core/Tools.h"
#include "framework/data/CfgNotify.h"

namespace db {

namespace {

using Value = std::variant<cfg_int, cfg_float, cfg_bool, cfg_text, cfg_ints, cfg_floats, cfg_texts>;
using json = nlohmann::ordered_json;

// Readers take these lists at fixed positions, so a shorter remote list is filled up from the default.
const std::unordered_set<std::string_view> FIXED_LENGTH = {"egg_dialog",
                                                           "super_gun_dialog",
                                                           "free_ad_coin_dialog",
                                                           "get_gold_dialog",
                                                           "challenge_win_game_dialog",
                                                           "share_btn_switchs",
                                                           "item_max_counts",
                                                           "some_function"};

// Wraps each default in the type of its field, in the same order as fields(). The list is built on
// the first call and keeps the original values while the fields themselves change.
const std::vector<Value>& defaults() {
#define GR_RIXA_DEFAULT(type, name, def) Value(cfg_##type(def)),
    static const std::vector<Value> list{GR_RIXA_FIELDS(GR_RIXA_DEFAULT)};
#undef GR_RIXA_DEFAULT
    return list;
}

// The text a scalar stands for: a string as is, a number in decimal, a boolean as "True"/"False".
std::optional<std::string> valueText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "True" : "False");
    // Null, arrays and objects have no text form; callers take this as a value they cannot
    // convert.
    return std::nullopt;
}

// Each parser notes in `bent` the first text it could not read (and took as 0).
cfg_int parseInt(const std::string& s, std::string& bent) {
    // Parsing twice with different fallbacks tells an unreadable text from a real zero: "abc"
    // gives 0 and then 1, while "0" gives 0 both times. parseFloat works the same way.
    int v = Tools::safeParseInt(s, 0);
    if (bent.empty() && v != Tools::safeParseInt(s, 1))
        bent = "\"" + s + "\" is not a whole number, taken as 0";
    return v;
}
cfg_float parseFloat(const std::string& s, std::string& bent) {
    float v = Tools::safeParseFloat(s, 0);
    if (bent.empty() && v != Tools::safeParseFloat(s, 1)) bent = "\"" + s + "\" is not a number, taken as 0";
    return v;
}
std::string asText(const std::string& s, std::string&) { return s; }

template <typename T>
std::optional<std::vector<T>> toList(const json& v, T (*parse)(const std::string&, std::string&),
                                     std::string& bent) {
    std::vector<T> out;
    if (v.is_array()) {
        // Native JSON lists are read element by element.
        for (const auto& e : v) {
            auto t = valueText(e);
            // One element without a text form rejects the whole list, so the positions of the
            // others cannot shift.
            if (!t) return std::nullopt;
            out.push_back(parse(*t, bent));
        }
        return out;
    }
    // A single value is split by safeParseST and its pieces are parsed one by one, so a list may
    // also arrive as one string.
    auto t = valueText(v);
    if (!t) return std::nullopt;
    if (v.is_boolean() && bent.empty()) bent = "a boolean where a list is due";
    for (const auto& piece : Tools::safeParseST(*t)) out.push_back(parse(piece, bent));
    return out;
}

// Converts one remote value for a field; nullopt leaves the field unchanged (with a warning). A value
// of another type that is still converted leniently says how in `bent`.
std::optional<Value> convert(const rixa_db::Field& f, const json& v, std::string& bent) {
    // The pointer type held in f.ref selects the branch; p itself is never read or written. Each
    // branch returns the alternative that matches the field, which store relies on.
    return std::visit(
        [&](auto* p) -> std::optional<Value> {
            using T = std::remove_pointer_t<decltype(p)>;
            // Booleans and texts are taken only from their own JSON type, so the string "true"
            // does not set a flag.
            if constexpr (std::is_same_v<T, cfg_bool>) {
                if (v.is_boolean()) return Value(v.get<bool>());
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, cfg_text>) {
                if (v.is_string()) return Value(v.get<std::string>());
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, cfg_int>) {
                // Booleans are handled before valueText, which would turn them into "True" or
                // "False", texts that do not read as numbers.
                if (v.is_boolean()) {
                    bent = "a boolean, taken as 1 or 0";
                    return Value(cfg_int(v.get<bool>() ? 1 : 0));
                }
                auto t = valueText(v);
                if (!t) return std::nullopt;
                return Value(parseInt(*t, bent));
            } else if constexpr (std::is_same_v<T, cfg_float>) {
                if (v.is_boolean()) {
                    bent = "a boolean, taken as 1 or 0";
                    return Value(cfg_float(v.get<bool>() ? 1 : 0));
                }
                auto t = valueText(v);
                if (!t) return std::nullopt;
                return Value(parseFloat(*t, bent));
            } else if constexpr (std::is_same_v<T, cfg_ints>) {
                auto l = toList<cfg_int>(v, parseInt, bent);
                return l ? std::optional<Value>(Value(*l)) : std::nullopt;
            } else if constexpr (std::is_same_v<T, cfg_floats>) {
                auto l = toList<cfg_float>(v, parseFloat, bent);
                return l ? std::optional<Value>(Value(*l)) : std::nullopt;
            } else {
                auto l = toList<std::string>(v, asText, bent);
                return l ? std::optional<Value>(Value(*l)) : std::nullopt;
            }
        },
        f.ref);
}

// Keys whose lenient conversion was already said in this run.
std::set<std::string>& saidKeys() {
    static std::set<std::string> keys;
    return keys;
}

void padFromDefault(size_t index, const rixa_db::Field& f, Value& v) {
    if (!FIXED_LENGTH.count(f.name)) return;
    auto* list = std::get_if<cfg_ints>(&v);
    // This std::get throws for a default of another type, so each name in FIXED_LENGTH has to
    // belong to a cfg_ints field.
    const auto& def = std::get<cfg_ints>(defaults()[index]);
    if (!list || list->size() >= def.size()) return;
    engine::Log::warn(engine::str("rixa ", f.name, ": ", list->size(), " entries, filled up to ", def.size(),
                                  " from the default"));
    // Only the missing tail is copied: a remote 7,8 over a default of 10,20,30,40 becomes
    // 7,8,30,40. Longer remote lists are kept as they are.
    list->insert(list->end(), def.begin() + static_cast<long>(list->size()), def.end());
}

void store(const rixa_db::Field& f, Value v) {
    // std::get throws when v holds another type than the field, so v must come from convert or
    // from the default at the same index.
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            *p = std::move(std::get<T>(v));
        },
        f.ref);
}

}  // namespace

const std::vector<rixa_db::Field>& rixa_db::fields() {
#define GR_RIXA_FIELD(type, name, def) Field{#name, &rixa_db::name},
    static const std::vector<Field> list{GR_RIXA_FIELDS(GR_RIXA_FIELD)};
#undef GR_RIXA_FIELD
    return list;
}

// The pointer returned stays valid for the rest of the run, because it points into the static
// list, which does not change.
const rixa_db::Field* rixa_db::field(std::string_view name) {
    for (const auto& f : fields()) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

const cfg_ints* rixa_db::getIntList(std::string_view name) {
    const Field* f = field(name);
    if (!f) return nullptr;
    // A field of another type answers null, just like an unknown name.
    auto* p = std::get_if<cfg_ints*>(&f->ref);
    return p ? *p : nullptr;
}

void rixa_db::applyChannel(const std::array<bool, 20>& flags, const std::string& ageLevel) {
    // Flags and names are paired by position, so reordering CHANNEL_FLAGS changes which field a
    // flag sets, and it must not hold more than 20 names. A name that is not a boolean field is
    // skipped.
    for (size_t i = 0; i < CHANNEL_FLAGS.size(); ++i) {
        const Field* f = field(CHANNEL_FLAGS[i]);
        if (auto* p = f ? std::get_if<cfg_bool*>(&f->ref) : nullptr) **p = flags[i];
    }
    ageLevelInfo = ageLevel;
}

bool rixa_db::apply(const std::string& text) {
    // An empty text counts as success and leaves the fields as they are.
    if (text.empty()) return true;
    json doc;
    try {
        doc = json::parse(text);
        if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    } catch (const std::exception& e) {
        engine::Log::error(engine::str("hot fix rixa [", text, "] error:", e.what()));
        return false;
    }
    // Convert everything first, then store, so that a configuration never lands half-way.
    std::vector<std::pair<size_t, Value>> pending;
    const auto& all = fields();
    // The loop runs over the known fields, so unknown keys are ignored, and a missing key keeps
    // the field's current value, which may come from an earlier apply.
    for (size_t i = 0; i < all.size(); ++i) {
        auto it = doc.find(all[i].name);
        if (it == doc.end()) continue;
        std::string bent;
        auto v = convert(all[i], *it, bent);
        // insert reports true only for a new name, so each key is warned about once until
        // resetDefaults clears the set.
        if (!bent.empty() && saidKeys().insert(all[i].name).second)
            engine::Log::warn(engine::str("rixa字段[", all[i].name, "]: ", bent));
        // A value that cannot be converted costs only its own key; the others are still stored.
        if (!v) {
            engine::Log::warn(engine::str("解析rixa字段[", all[i].name, "]失败"));
            continue;
        }
        padFromDefault(i, all[i], *v);
        pending.emplace_back(i, std::move(*v));
    }
    for (auto& [i, v] : pending) store(all[i], std::move(v));
    return true;
}

void rixa_db::hotfix(const std::string& text) {
    engine::Log::info("---> hotfixRixa_V6");
    apply(text);
    // The hook and the notice run even if apply failed. An exception from the hook is caught so
    // that the notice still goes out.
    if (onApplied) {
        try {
            onApplied();
        } catch (const std::exception& e) {
            engine::Log::error(engine::str("rixa rebuild error:", e.what()));
        }
    }
    cfgNotify("SDK_RIXA_CHANGED");
}

int32_t rixa_db::listAt(const cfg_ints& list, long long index, int32_t fallback) {
    // Callers subtract 1 from positions that count from 1, so an unset 0 arrives as -1 and gets
    // the fallback.
    if (index < 0 || index >= static_cast<long long>(list.size())) return fallback;
    return list[static_cast<size_t>(index)];
}

void rixa_db::resetDefaults() {
    // Clearing the set lets the conversion warnings appear again for the next configuration.
    saidKeys().clear();
    const auto& all = fields();
    for (size_t i = 0; i < all.size(); ++i) store(all[i], defaults()[i]);
}

}  // namespace db
