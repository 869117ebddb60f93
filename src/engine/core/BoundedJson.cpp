/*
 * Reads JSON text or CBOR through one SAX handler that builds the document while counting open
 * containers. parse and fromCbor differ only in the reader they pass to bounded, which turns a
 * refusal, a syntax error or an exception into an empty result with a reason. depth measures a
 * finished value with its own work list instead of the call stack.
 */
#include "engine/core/BoundedJson.h"

#include <exception>
#include <utility>

namespace engine {
namespace {
using Json = BoundedJson::Json;

// The DOM builder with a depth counter: a start deeper than the bound stops the reader, so neither
// the text reader nor the (recursive) CBOR reader goes any deeper.
class DepthSax : public nlohmann::json_sax<Json> {
  public:
    DepthSax(Json& out, int maxDepth) : dom_(out, false), max_(maxDepth) {}
    bool null() override { return dom_.null(); }
    bool boolean(bool v) override { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) override { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) override { return dom_.number_float(v, s); }
    bool string(string_t& v) override { return dom_.string(v); }
    bool binary(binary_t& v) override { return dom_.binary(v); }
    // enter runs first, so a refused container never reaches dom_, and returning false makes the
    // reader stop at once.
    bool start_object(std::size_t n) override { return enter() && dom_.start_object(n); }
    bool key(string_t& v) override { return dom_.key(v); }
    bool end_object() override { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t n) override { return enter() && dom_.start_array(n); }
    bool end_array() override { return --depth_, dom_.end_array(); }
    bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception& ex) override {
        error_ = ex.what();
        (void)pos;
        (void)token;
        return false;
    }
    bool tooDeep = false;
    std::string error_;

  private:
    // With a bound of 2, [[1]] passes at depth 2, while the third bracket of [[[1]]] raises the
    // count to 3 and is refused.
    bool enter() {
        if (++depth_ > max_) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int max_;
    int depth_ = 0;
};

template <typename Run>
std::optional<Json> bounded(Run run, std::string* error, int maxDepth) {
    Json out;
    DepthSax sax(out, maxDepth);
    bool ok = false;
    // dom_ can throw by itself, for instance on a declared container length it cannot hold.
    try {
        ok = run(sax);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (ok && !sax.tooDeep && sax.error_.empty()) return out;
    // A depth stop ends the reader without a parse_error call, leaving error_ empty, so tooDeep
    // has to pick the message.
    if (error) *error = sax.tooDeep ? BoundedJson::tooDeep(maxDepth) : sax.error_;
    return std::nullopt;
}
}  // namespace

std::string BoundedJson::tooDeep(int maxDepth) {
    return "nested deeper than " + std::to_string(maxDepth) + " levels";
}

std::optional<Json> BoundedJson::parse(const std::string& text, std::string* error, int maxDepth) {
    return bounded([&](DepthSax& sax) { return Json::sax_parse(text, &sax); }, error, maxDepth);
}

std::optional<Json> BoundedJson::fromCbor(const uint8_t* begin, const uint8_t* end, std::string* error,
                                          int maxDepth) {
    return bounded(
        [&](DepthSax& sax) {
            return Json::sax_parse(begin, end, &sax, nlohmann::detail::input_format_t::cbor, true);
        },
        error, maxDepth);
}

int BoundedJson::depth(const Json& value) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> todo{{&value, 0}};
    while (!todo.empty()) {
        auto [v, d] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        // For {"a":[1]} the object gives 1, the list inside gives 2 and the number is skipped, so
        // the result is 2; an empty list gives 1.
        if (d + 1 > deepest) deepest = d + 1;
        for (const auto& child : *v) todo.emplace_back(&child, d + 1);
    }
    return deepest;
}

}  // namespace engine
