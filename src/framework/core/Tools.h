/*
 * Declares the helpers and holds the templates that must be visible to callers: JSON reading, list
 * picks, sorting and lookup of fields by name. The picks and shuffle draw from the engine's seeded
 * random source, so adding, dropping or reordering a draw changes the later results of a run with
 * the same seed. generateUUID takes its random digits from elsewhere and leaves that stream alone.
 * Picks from a list use pickIndex, which relies on its callers to rule out empty lists.
 */
#pragma once
// Static helpers every subsystem uses: safe parsing, random picks, local-clock time, time texts,
// identifiers, gzip and base64, file shortcuts.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

class Tools {
  public:
    // Seconds from 0001-01-01 to 1970-01-01.
    static constexpr int64_t EPOCH_OFFSET_SECONDS = 62135596800LL;

    // --- parsing (total: never fails) ---
    static int safeParseInt(const std::string& text, int def = 0);
    static int64_t safeParseLong(const std::string& text, int64_t def = 0);
    static float safeParseFloat(const std::string& text, float def = 0);
    static bool safeParseBool(const std::optional<std::string>& text);
    static std::vector<std::string> safeParseST(const std::string& text);
    static std::vector<int> safeParseIT(const std::string& text);
    static std::vector<float> safeParseFT(const std::string& text);

    // The record read from JSON text; def for "" or any reading error.
    template <typename T>
    static T safeParseJson(const std::string& text, T def = T{}) {
        // Empty text counts as no record, so it gives def without the warning that a parse error
        // would log.
        if (text.empty()) return def;
        try {
            // Both the parse and the conversion to T sit inside the try, so well-formed JSON of
            // the wrong shape also ends in def.
            return nlohmann::ordered_json::parse(text).get<T>();
        } catch (const std::exception& e) {
            engine::Log::warn(std::string("Tools.safeParseJson: ") + e.what());
            return def;
        }
    }
    template <typename T>
    static nlohmann::ordered_json convertToJsonData(const T& obj) {
        // Going through text leaves exactly what a reader of the JSON would get; a NaN or infinite
        // number, for example, comes back as null. There is no catch here, so text that is not
        // valid UTF-8 makes dump throw to the caller.
        return nlohmann::ordered_json::parse(nlohmann::ordered_json(obj).dump());
    }

    // --- random (the engine's seeded source) ---
    static float random();                                     // 0..1
    static int random(int n);                                  // 1..n
    static int random(int min, int max);                       // min..max, both ends included
    static bool randomEnable(int rate);                        // percent test against a draw of 1..100
    static bool randomEnable(float rate);                      // rate > 0 and a 0..1 draw not above it
    static int circleRandom(const std::vector<int>& weights);  // weighted index, -1 when the sum <= 0
    // The weighted walk for a draw r in 1..sum.
    static int circlePick(const std::vector<int>& weights, int64_t r);

    template <typename T>
    static T randomFromArr(std::vector<T>& list, bool removeIt = false) {
        // An empty list gives T{}, which looks the same as a stored default value, so test for
        // emptiness first where that matters. T must be default-constructible.
        if (list.empty()) return T{};
        size_t i = static_cast<size_t>(pickIndex(list.size()));
        T v = list[i];
        // Erasing by position keeps the order of the remaining items.
        if (removeIt) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return v;
    }
    template <typename T>
    static T randomFromArr(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(pickIndex(list.size()))];
    }
    // Up to count distinct picks; nullopt when count <= 0 or the source is empty.
    template <typename T>
    static std::optional<std::vector<T>> randomFromArrWithCount(std::vector<T>& list, int count,
                                                                bool bUpdateOriginArr = false,
                                                                std::vector<T> result = {}) {
        if (count <= 0 || list.empty()) return std::nullopt;
        std::vector<T> copy;
        std::vector<T>* work = &list;
        // Each pick is removed from the working list, so the picks are distinct by position,
        // though equal values in the list can still come up more than once. Working on a copy
        // leaves the caller's list whole unless bUpdateOriginArr is set.
        if (!bUpdateOriginArr) {
            copy = list;
            work = &copy;
        }
        // Picks are appended to whatever result already held. Three items with count 5 give three
        // picks and empty the working list.
        for (int i = 0; i < count && !work->empty(); ++i) result.push_back(randomFromArr(*work, true));
        return result;
    }
    template <typename T>
    static std::optional<std::vector<T>> randomFromArrWithCount(const std::vector<T>& list, int count) {
        std::vector<T> copy = list;
        // The local copy can be used up freely, so passing true avoids copying it again.
        return randomFromArrWithCount(copy, count, true);
    }
    template <typename T>
    static void shuffle(std::vector<T>& list) {
        // Swaps each position from the last down to 1 with a random one at or below it. For three
        // items, i takes the values 2 and 1; a list of none or one skips the loop. Position i is
        // itself in the range, so an item may stay where it is.
        for (size_t i = list.size(); i-- > 1;) {
            size_t j =
                static_cast<size_t>(engine::Engine::instance().random().rangeInt(0, static_cast<int64_t>(i)));
            std::swap(list[i], list[j]);
        }
    }
    // comparison returns a negative number when a goes before b. Items that compare equal may
    // change their relative order. T needs operator< even when a comparison is given, because both
    // branches are compiled.
    template <typename T>
    static void sort(std::vector<T>& list, std::function<int(const T&, const T&)> comparison = nullptr) {
        if (!comparison) {
            std::sort(list.begin(), list.end());
            return;
        }
        // Testing for below 0, not for 0 or below, gives std::sort the strict order it requires.
        std::sort(list.begin(), list.end(), [&](const T& a, const T& b) { return comparison(a, b) < 0; });
    }

    // --- time and identifiers (local wall clock) ---
    static int64_t nowMillisecond();  // since 0001-01-01 00:00 local
    static int64_t nowSecond();
    static bool isOneDay(int64_t secondsA, int64_t secondsB);
    static std::string formatFullTime();
    static std::string formatTime(int64_t seconds);
    static std::string generateUUID();
    static std::string compressUuid(const std::string& uuid);

    // --- data and files ---
    static std::string zipBytes(const std::string& bytes);
    static std::string zipString(const std::string& text) { return zipBytes(text); }
    static std::optional<std::string> unzipBytes(const std::string& bytes);
    // Data that cannot be unpacked and packed empty text both give ""; unzipBytes tells them
    // apart.
    static std::string unzipString(const std::string& bytes) { return unzipBytes(bytes).value_or(""); }
    static std::string zipBytesToBase64(const std::string& bytes);
    static std::optional<std::string> unzipBase64ToBytes(const std::string& text);
    static std::string toBase64(const std::string& bytes);
    static std::optional<std::string> fromBase64(const std::string& text);

    // Fields by name, for classes that list their fields (T::field(name) -> {name, variant of
    // pointers}), such as the remote-configuration record.
    template <typename T>
    static bool containField(const std::string& name) {
        return !name.empty() && T::field(name) != nullptr;
    }
    template <typename T, typename V>
    static V getFieldValue(const std::string& name) {
        // An empty or unknown name gives V{} silently, while a field of another type is logged.
        // Since V{} may also be a real value, containField is the way to ask whether the field
        // exists.
        if (name.empty()) return V{};
        const auto* f = T::field(name);
        if (!f) return V{};
        // The type must match exactly, with no conversion: an int field asked for as float is
        // logged as another type. p points at the pointer held in the variant, hence the two
        // stars.
        if (auto* p = std::get_if<V*>(&f->ref)) return **p;
        engine::Log::error("getFieldValue error:" + name + " is of another type");
        return V{};
    }

    static bool ExistsDirectory(const std::string& path);
    static bool CreateDirectory(const std::string& path);
    static bool DeleteDirectory(const std::string& path);
    static bool ExistsFile(const std::string& path);
    static bool DeleteFile(const std::string& path);
    static std::string ReadAllText(const std::string& path);
    static bool WriteAllText(const std::string& path, const std::string& text);

  private:
    // size must be at least 1; both ends of the range are included, so the last index is size - 1.
    static int64_t pickIndex(size_t size) {
        return engine::Engine::instance().random().rangeInt(0, static_cast<int64_t>(size) - 1);
    }
};
