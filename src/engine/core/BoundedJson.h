#pragma once
// JSON content read with a bound on its nesting, so deep input is refused with a clear error
// before anything walks it recursively (building, copying, printing).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct BoundedJson {
    using Json = nlohmann::ordered_json;
    // Objects and lists nested inside each other, counted together (a template child is two levels).
    static constexpr int kMaxDepth = 128;

    // The parsed text, or nothing with a reason when it is malformed or nests deeper than maxDepth.
    static std::optional<Json> parse(const std::string& text, std::string* error, int maxDepth = kMaxDepth);
    // The same for CBOR bytes.
    static std::optional<Json> fromCbor(const uint8_t* begin, const uint8_t* end, std::string* error,
                                        int maxDepth = kMaxDepth);
    // Nesting of a value already in memory (0 for a scalar), found without recursion.
    static int depth(const Json& value);
    // The reason text for input deeper than maxDepth.
    static std::string tooDeep(int maxDepth);
};

}  // namespace engine
