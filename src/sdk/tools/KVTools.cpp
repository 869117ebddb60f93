/*
 * Gathers stateless helpers around a few shared sources: the wall clock, the engine's seeded
 * random stream and a replaceable resource provider. Times are handled as seconds or milliseconds
 * already shifted to local time, so they must not be shifted again. The JSON accessors all look up
 * through GetJsonData and fall back to the given default, or to none, on a missing key or wrong
 * type. Resource text comes from the provider if one is set, otherwise from the resource folder.
 */
#include "sdk/tools/KVTools.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/io/DataFolder.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {
namespace {
KVTools::ResourceProvider& provider() {
    static KVTools::ResourceProvider p;
    return p;
}
std::string& resourceDir() {
    static std::string dir = std::string(GR_SOURCE_DIR) + "/assets/Builtin";
    return dir;
}
// Uses the UTC conversion because the input already includes the local offset; localtime_r would
// add it twice.
std::tm toTm(int64_t localSeconds) {
    std::time_t t = static_cast<std::time_t>(localSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}
std::string pad(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s = "0" + s;
    return s;
}
}  // namespace

int64_t KVTools::localMillis() {
    return engine::WallClock::nowUtcMillis() + engine::WallClock::localOffsetSeconds() * 1000;
}

// Tokens are matched by case at each position, so MM is the month and mm the minutes; anything
// else, such as a dash or a single y, is copied as it stands.
std::string KVTools::formatTime(int64_t localSeconds, const std::string& format) {
    std::string f = format.empty() ? "yyyy-MM-dd HH:mm:ss" : format;
    std::tm tm = toTm(localSeconds);
    std::string out;
    for (size_t i = 0; i < f.size();) {
        auto starts = [&](const char* tok) {
            return f.compare(i, std::char_traits<char>::length(tok), tok) == 0;
        };
        if (starts("yyyy")) {
            out += pad(tm.tm_year + 1900, 4), i += 4;
        } else if (starts("MM")) {
            out += pad(tm.tm_mon + 1, 2), i += 2;
        } else if (starts("dd")) {
            out += pad(tm.tm_mday, 2), i += 2;
        } else if (starts("HH")) {
            out += pad(tm.tm_hour, 2), i += 2;
        } else if (starts("mm")) {
            out += pad(tm.tm_min, 2), i += 2;
        } else if (starts("ss")) {
            out += pad(tm.tm_sec, 2), i += 2;
        } else {
            out += f[i++];
        }
    }
    return out;
}

std::string KVTools::GetTime(const std::string& format) {
    int64_t ms = localMillis();
    // Rounds down for times before the epoch too: -1 ms gives -1 and -1000 ms also gives -1, where
    // plain division would turn -1 into 0.
    return formatTime(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000), format);
}

int64_t KVTools::GetTimeStamp() { return localMillis(); }

int64_t KVTools::GetMondayDate(int64_t localSeconds) {
    std::tm tm = toTm(localSeconds);
    // tm_wday counts from Sunday as 0, so Wednesday (3) goes back 2 days.
    int back = tm.tm_wday == 0 ? 6 : tm.tm_wday - 1;
    return localSeconds - static_cast<int64_t>(back) * 86400;
}

namespace {
// Device ids come from the system's entropy, never from the run's seeded stream: two first starts with
// the same seed must not share an id (nor move the seeded draws).
uint64_t entropy() {
    static std::random_device device;
    return device();
}
}  // namespace

// Mixes the clock ticks with a fresh entropy digit per pattern character, carrying the remaining
// ticks on in d. Fixed characters also use up a step, so changing the pattern changes how many
// seeded draws are taken.
std::string KVTools::generateUUID() {
    // Local ticks of 100 ns since the year 1.
    uint64_t d = static_cast<uint64_t>(localMillis() + 62135596800000LL) * 10000ULL;
    const std::string pattern = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    const char* hex = "0123456789abcdef";
    std::string out;
    for (char c : pattern) {
        // The seeded draw is still taken, so the run's later draws stay what its seed makes them.
        (void)random();
        uint64_t r = entropy() % 16;
        uint64_t v = (d + r) % 16;
        if (c == 'x') {
            out += hex[v];
        } else if (c == 'y') {
            // Keeps two bits of v and sets the top one, so the digit is 8, 9, a or b; v = 6 gives
            // 2 | 8 = 10, an a.
            out += hex[(v & 3) | 8];
        } else {
            out += c;
        }
        d = (d + r) / 16;
    }
    return out;
}

double KVTools::random() { return engine::Engine::instance().random().rangeFloat(0.0, 1.0); }

int KVTools::random(int value) {
    if (value < 1) return 1;
    return static_cast<int>(engine::Engine::instance().random().rangeInt(1, value));
}

// The upper bound is exclusive, hence max - 1; an empty range such as (5, 5) returns min without
// taking a draw.
int KVTools::random(int min, int max) {
    if (max <= min) return min;
    return static_cast<int>(engine::Engine::instance().random().rangeInt(min, max - 1));
}

// The result points into the caller's document, so it is valid only while that document lives and
// the value stays in place. A null or non-object input counts as a missing key.
const Json* KVTools::GetJsonData(const Json* json, const std::string& key) {
    if (!json || !json->is_object()) return nullptr;
    auto it = json->find(key);
    return it == json->end() ? nullptr : &*it;
}

std::optional<std::string> KVTools::getStringValue(const Json* json, const std::string& key) {
    const Json* v = GetJsonData(json, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::string KVTools::getStringValue(const Json* json, const std::string& key, const std::string& def) {
    return getStringValue(json, key).value_or(def);
}

bool KVTools::getBoolValue(const Json* json, const std::string& key, bool def) {
    const Json* v = GetJsonData(json, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

bool KVTools::asStrictInt(const Json& v, int& out) {
    // Unsigned values are tested first because is_number_integer is true for them too, and reading
    // a huge one as int64_t would turn it negative.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

bool KVTools::asInt(const Json& v, int& out) {
    if (asStrictInt(v, out)) return true;
    if (v.is_number_float()) {
        // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The finite and range checks must
        // come before the cast, which is undefined for values an int can't hold.
        double d = std::trunc(v.get<double>());
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

int KVTools::getIntValue(const Json* json, const std::string& key, int def) {
    const Json* v = GetJsonData(json, key);
    int out = def;
    return v && asInt(*v, out) ? out : def;
}

double KVTools::getDoubleValue(const Json* json, const std::string& key, double def) {
    const Json* v = GetJsonData(json, key);
    if (!v) return def;
    if (v->is_number_float()) return v->get<double>();
    int i = 0;
    // Whole numbers must fit an int here: 7 gives 7.0, while 3000000000 written without a fraction
    // gives def.
    return asStrictInt(*v, i) ? static_cast<double>(i) : def;
}

// Stricter than getIntValue: a fractional number such as 2.9 gives def instead of 2.
int KVTools::getParseIntValue(const Json* json, const std::string& key, int def) {
    const Json* v = GetJsonData(json, key);
    int out = def;
    return v && asStrictInt(*v, out) ? out : def;
}

std::string KVTools::getCacheKVSDKPath(const std::string& key) {
    return engine::DataFolder::root() + "/kvsdk/" + key;
}
std::string KVTools::getCacheGamePath(const std::string& key) {
    return engine::DataFolder::root() + "/game/" + key;
}

std::string KVTools::cutChars(const std::string& text, size_t n) {
    size_t i = 0, count = 0;
    while (i < text.size() && count < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte counts as one character, and the min below keeps a cut-off sequence
        // inside the text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i = std::min(text.size(), i + len);
        ++count;
    }
    return text.substr(0, i);
}

void KVTools::setResourceProvider(ResourceProvider p) { provider() = std::move(p); }
void KVTools::setResourceDir(const std::string& dir) { resourceDir() = dir; }

std::optional<std::string> KVTools::readResource(const std::string& name) {
    // A set provider has the last word: when it returns none, the folder is not tried.
    if (provider()) return provider()(name);
    if (!engine::DataFolder::isValidName(name)) return std::nullopt;
    std::ifstream in(resourceDir() + "/" + name + ".json", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Json> KVTools::Readjson(const std::string& jsonFileName) {
    auto text = readResource(jsonFileName);
    if (!text) {
        KVLog::logError(TAG, "Readjson 找不到" + jsonFileName + "文件，请先编译资源.");
        return std::nullopt;
    }
    try {
        // Json::parse throws on malformed text; the handler turns that into a log entry and none.
        return Json::parse(*text);
    } catch (const std::exception& e) {
        KVLog::logError(TAG, "Readjson " + jsonFileName + " parse error: " + e.what());
        return std::nullopt;
    }
}

}  // namespace KVSDK
