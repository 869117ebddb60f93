/*
 * Picks at compile time, by the field's type, how JSON becomes a value and back. Each codec here
 * has read, write and copy; a read that returns false leaves its target as it was. Number, enum
 * and vector codecs share detail::numberFrom, so they accept the same spellings of a number. List
 * and map codecs call the codec of their element type and hand the context down, which lets them
 * nest.
 */
#pragma once
// Reading, writing and copying one typed field from/to JSON: numbers, booleans, text, vectors and colours,
// lists, text-keyed maps. Reads are lenient the way authored data needs: "12" fills a number, 12 fills a
// text, 0/1 and "true"/"false" fill a flag; null leaves the value as it is. Object and asset references
// add their codecs in RefCodecs.h.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class SceneObject;
class Component;

// What a reference needs to resolve: paths inside a template being built, or the old-to-new map of a
// clone. Plain records pass none.
struct FieldContext {
    // These stay empty unless the maker of the context sets them, and calling an empty
    // std::function throws, so test before the call.
    std::function<SceneObject*(const std::string& path)> resolvePath;
    std::function<SceneObject*(SceneObject*)> remapObject;
    std::function<Component*(Component*)> remapComponent;
};

// Enable lets a specialisation cover a whole family of types through enable_if. As this primary
// template has no body, a field of an unsupported type stops the build.
template <class F, class Enable = void>
struct FieldCodec;  // no codec for this type: give the field a custom setter

namespace detail {
inline bool numberFrom(const nlohmann::ordered_json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_boolean()) {
        out = j.get<bool>() ? 1 : 0;
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.empty()) {
            out = 0;
            return true;
        }
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        // The text must be used up to its end and give a finite number: "12" passes, "12px" stops
        // at the p, and "1e999" becomes infinity and is refused. out is already overwritten by
        // then, so callers pass a scratch variable.
        return end && *end == '\0' && std::isfinite(out);
    }
    return false;
}
bool readColorText(const std::string& text, glm::vec4& out);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool read(const nlohmann::ordered_json& j, bool& out, const FieldContext*) {
        // The comma operator assigns first and then returns true.
        if (j.is_boolean()) return out = j.get<bool>(), true;
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s == "true" || s == "True" || s == "1") return out = true, true;
            if (s == "false" || s == "False" || s == "0" || s.empty()) return out = false, true;
            return false;
        }
        // Any number other than zero counts as true, 0.5 included.
        if (j.is_number()) return out = j.get<double>() != 0, true;
        return false;
    }
    static nlohmann::ordered_json write(const bool& v) { return v; }
    static void copy(const bool& from, bool& to, const FieldContext*) { to = from; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
    static bool read(const nlohmann::ordered_json& j, F& out, const FieldContext*) {
        double d;
        if (!detail::numberFrom(j, d)) return false;
        if constexpr (std::is_integral_v<F>) {
            // Checked before rounding, so that the cast cannot wrap. For an 8-bit unsigned field
            // 255 passes, while 256, 255.4 and -0.4 are refused. Within the range 2.5 rounds to 3.
            if (d < static_cast<double>(std::numeric_limits<F>::lowest()) ||
                d > static_cast<double>(std::numeric_limits<F>::max()))
                return false;
            out = static_cast<F>(std::llround(d));
        } else {
            out = static_cast<F>(d);
        }
        return true;
    }
    static nlohmann::ordered_json write(const F& v) { return v; }
    static void copy(const F& from, F& to, const FieldContext*) { to = from; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const nlohmann::ordered_json& j, E& out, const FieldContext*) {
        double d;
        if (!detail::numberFrom(j, d)) return false;
        // The fraction is cut off here, not rounded: 1.9 gives 1. Names of enumerators fail in
        // numberFrom, so fields written by name need enumField.
        out = static_cast<E>(static_cast<std::underlying_type_t<E>>(d));
        return true;
    }
    static nlohmann::ordered_json write(const E& v) { return static_cast<std::underlying_type_t<E>>(v); }
    static void copy(const E& from, E& to, const FieldContext*) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const nlohmann::ordered_json& j, std::string& out, const FieldContext*) {
        if (j.is_string()) return out = j.get<std::string>(), true;
        if (j.is_number_integer()) return out = std::to_string(j.get<long long>()), true;
        // dump() gives the JSON spelling, so 1.5 becomes "1.5" and true becomes "true".
        if (j.is_number() || j.is_boolean()) return out = j.dump(), true;
        return false;
    }
    static nlohmann::ordered_json write(const std::string& v) { return v; }
    static void copy(const std::string& from, std::string& to, const FieldContext*) { to = from; }
};

// Vectors: [x, y, z] or {"x":..,"y":..,"z":..}; a vec4 also takes "#RRGGBB[AA]" (colours).
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool read(const nlohmann::ordered_json& j, V& out, const FieldContext*) {
        static const char* keys[] = {"x", "y", "z", "w"};
        static const char* colorKeys[] = {"r", "g", "b", "a"};
        // Works on a copy of the present value: components that are not given keep theirs, and a
        // failure halfway changes nothing. {"y": 2} read over (1, 1, 1) gives (1, 2, 1).
        V v = out;
        if (j.is_array()) {
            // A vec3 takes two or three numbers, and [5, 6] keeps the old z. A single number in an
            // array is refused.
            if (j.size() < 2 || j.size() > N) return false;
            for (size_t i = 0; i < j.size(); ++i) {
                double d;
                if (!detail::numberFrom(j[i], d)) return false;
                v[static_cast<int>(i)] = static_cast<float>(d);
            }
        } else if (j.is_object()) {
            for (int i = 0; i < N; ++i) {
                // Chosen for each component: the x, y, z, w name wins, and r, g, b, a is the
                // fallback.
                const char* k = j.contains(keys[i]) ? keys[i] : colorKeys[i];
                if (!j.contains(k)) continue;
                double d;
                if (!detail::numberFrom(j[k], d)) return false;
                v[i] = static_cast<float>(d);
            }
        } else if constexpr (N == 4) {
            glm::vec4 c;
            // The type test comes first because get<std::string>() throws on other kinds of value.
            if (!j.is_string() || !detail::readColorText(j.get<std::string>(), c)) return false;
            v = c;
        } else {
            return false;
        }
        out = v;
        return true;
    }
    static nlohmann::ordered_json write(const V& v) {
        auto a = nlohmann::ordered_json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void copy(const V& from, V& to, const FieldContext*) { to = from; }
};

// Rotations as Euler degrees [x, y, z] (Z, then X, then Y), or a quaternion {"x","y","z","w"}.
template <>
struct FieldCodec<glm::quat> {
    static bool read(const nlohmann::ordered_json& j, glm::quat& out, const FieldContext*);
    static nlohmann::ordered_json write(const glm::quat& q);
    static void copy(const glm::quat& from, glm::quat& to, const FieldContext*) { to = from; }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static bool read(const nlohmann::ordered_json& j, std::vector<X>& out, const FieldContext* ctx) {
        if (!j.is_array()) return false;
        // Elements start out fresh, not from the old list, so a partly given element does not
        // inherit old values. One bad element rejects the whole list.
        std::vector<X> v(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<X>::read(j[i], v[i], ctx)) return false;
        out = std::move(v);
        return true;
    }
    static nlohmann::ordered_json write(const std::vector<X>& v) {
        auto a = nlohmann::ordered_json::array();
        for (auto& x : v) a.push_back(FieldCodec<X>::write(x));
        return a;
    }
    static void copy(const std::vector<X>& from, std::vector<X>& to, const FieldContext* ctx) {
        to.resize(from.size());
        // Goes through the element codec, not plain assignment, so that references inside a list
        // can be remapped with ctx when cloning.
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<X>::copy(from[i], to[i], ctx);
    }
};

template <class X>
struct FieldCodec<std::map<std::string, X>> {
    static bool read(const nlohmann::ordered_json& j, std::map<std::string, X>& out,
                     const FieldContext* ctx) {
        if (!j.is_object()) return false;
        std::map<std::string, X> m;
        // The result replaces the old map and is not merged: reading {"a": 1} over a map holding b
        // leaves only a.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!FieldCodec<X>::read(it.value(), m[it.key()], ctx)) return false;
        out = std::move(m);
        return true;
    }
    static nlohmann::ordered_json write(const std::map<std::string, X>& m) {
        auto o = nlohmann::ordered_json::object();
        // std::map iterates in key order, so the output is sorted whatever the order in the source
        // JSON.
        for (auto& [k, v] : m) o[k] = FieldCodec<X>::write(v);
        return o;
    }
    static void copy(const std::map<std::string, X>& from, std::map<std::string, X>& to,
                     const FieldContext* ctx) {
        // Drops keys that from lacks. The two maps must be different objects, or this would empty
        // the source.
        to.clear();
        for (auto& [k, v] : from) FieldCodec<X>::copy(v, to[k], ctx);
    }
};

}  // namespace engine
