/*
 * Turns text into values with a fallback, draws from the engine's seeded random source, and
 * converts times, ids, compressed bytes, base64 and files. The number parsers go through
 * parseWhole and the list parsers build on safeParseST; compression and decompression share
 * pumpStream, with base64 wrapped around them. Failures are reported by a default value, an empty
 * string, nullopt or false, so callers have to check for the form that the method uses.
 */
#include "framework/core/Tools.h"

#include <zlib.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/WallClock.h"
#include "framework/core/CalendarDay.h"

namespace fs = std::filesystem;

namespace {
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Succeeds only when the whole trimmed text is one number. from_chars stops at the first character
// it cannot use, so "12a" leaves p short of the end and fails; a value out of T's range fails
// through ec.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    std::string t = trimmed(text);
    // from_chars accepts a minus sign but no plus sign, so a leading plus has to go first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}

engine::Random& rng() { return engine::Engine::instance().random(); }
}  // namespace

int Tools::safeParseInt(const std::string& text, int def) {
    int v = 0;
    return parseWhole(text, v) ? v : def;
}

int64_t Tools::safeParseLong(const std::string& text, int64_t def) {
    int64_t v = 0;
    return parseWhole(text, v) ? v : def;
}

float Tools::safeParseFloat(const std::string& text, float def) {
    float v = 0;
    // from_chars also reads "inf" and "nan", so those need a check of their own.
    if (!parseWhole(text, v) || !std::isfinite(v)) return def;
    return v;
}

// Text other than "", "0" and "false" (in any letter case) counts as true. Nothing is trimmed, so
// " 0" is true, and so is "no".
bool Tools::safeParseBool(const std::optional<std::string>& text) {
    if (!text || text->empty() || *text == "0") return false;
    std::string lower;
    for (char c : *text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower != "false";
}

// Empty parts are kept so that positions hold: "a;;b" gives three parts and "a;" gives two, while
// empty text gives none.
std::vector<std::string> Tools::safeParseST(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t p = text.find(';', start);
        out.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// A part that is not a whole number becomes 0 instead of being dropped, so "1;x;3" gives 1, 0, 3.
std::vector<int> Tools::safeParseIT(const std::string& text) {
    std::vector<int> out;
    for (const auto& s : safeParseST(text)) out.push_back(safeParseInt(s, 0));
    return out;
}

std::vector<float> Tools::safeParseFT(const std::string& text) {
    std::vector<float> out;
    for (const auto& s : safeParseST(text)) out.push_back(safeParseFloat(s, 0));
    return out;
}

float Tools::random() { return static_cast<float>(rng().rangeFloat(0.0, 1.0)); }

int Tools::random(int n) { return static_cast<int>(rng().rangeInt(1, n < 1 ? 1 : n)); }

int Tools::random(int min, int max) { return static_cast<int>(rng().rangeInt(min, max)); }

// A rate below 1 returns before the draw, so the seeded stream does not move on.
bool Tools::randomEnable(int rate) { return rate >= 1 && random(1, 100) <= rate; }

bool Tools::randomEnable(float rate) { return rate > 0 && random() <= rate; }

int Tools::circleRandom(const std::vector<int>& weights) {
    // The 64-bit sum keeps large int weights from overflowing.
    int64_t sum = 0;
    for (int w : weights) sum += w;
    if (sum <= 0) return -1;
    return circlePick(weights, rng().rangeInt(1, sum));
}

// Takes each weight off r until one covers what is left. With weights 10, 30, 60 and r = 35, the
// first leaves 25 and the second covers it, giving index 1. A zero weight is passed over because r
// stays at least 1; an r above the sum gives -1.
int Tools::circlePick(const std::vector<int>& weights, int64_t r) {
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= r) return static_cast<int>(i);
        r -= weights[i];
    }
    return -1;
}

int64_t Tools::nowMillisecond() {
    return engine::WallClock::nowUtcMillis() + engine::WallClock::localOffsetSeconds() * 1000 +
           EPOCH_OFFSET_SECONDS * 1000;
}

int64_t Tools::nowSecond() { return engine::WallClock::nowLocalSeconds() + EPOCH_OFFSET_SECONDS; }

bool Tools::isOneDay(int64_t a, int64_t b) { return CalendarDay::of(a) == CalendarDay::of(b); }

std::string Tools::formatFullTime() {
    std::time_t t = static_cast<std::time_t>(engine::WallClock::nowLocalSeconds());
    std::tm tm{};
    // gmtime_r applies no time zone, so seconds that are already local are not shifted a second
    // time.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Hours appear only when there are any, and without padding: 59 gives "00:59" and 3661 gives
// "1:01:01".
std::string Tools::formatTime(int64_t seconds) {
    if (seconds <= 0) return "00:00";
    int64_t h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    char buf[48];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s));
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(m), static_cast<long long>(s));
    return buf;
}

namespace {
// Ids come from the system's entropy, never from the run's seeded stream.
uint64_t entropy() {
    static std::random_device device;
    return device();
}
}  // namespace

// Fills the template with random hex digits mixed with the clock: each step adds a random digit to
// d, takes the lowest hex digit as v and carries the rest on. The step also runs for the hyphens
// and the fixed 4, where v is not used.
std::string Tools::generateUUID() {
    static const char* hex = "0123456789abcdef";
    const std::string tpl = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    uint64_t d = static_cast<uint64_t>(nowMillisecond()) * 10000ULL;  // 100-ns ticks
    std::string out;
    out.reserve(tpl.size());
    for (char c : tpl) {
        uint64_t r = entropy() % 16;
        uint64_t v = (d + r) % 16;
        d = (d + r) / 16;
        // The y place keeps the low two bits of v and sets the bit worth 8, so it is 8, 9, a or b:
        // v = 6 gives 2 | 8 = 10, which is 'a'.
        if (c == 'x')
            out += hex[v];
        else if (c == 'y')
            out += hex[(v & 3) | 8];
        else
            out += c;
    }
    return out;
}

// Keeps the first two hex digits and packs each further three (12 bits) into two characters of 6
// bits, so 32 digits become 2 + 20 = 22 characters. For "1a5", 1 * 4 + 10 / 4 = 6 is 'G' and (10 %
// 4) * 16 + 5 = 37 is 'l'.
std::string Tools::compressUuid(const std::string& uuid) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string s;
    for (char c : uuid) {
        if (c != '-') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (s.size() < 2) return s;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return 0;
    };
    std::string out = s.substr(0, 2);
    // Whole groups of three digits only: a trailing partial group has no two-character form.
    for (size_t i = 2; i + 3 <= s.size(); i += 3) {
        int a = digit(s[i]), b = digit(s[i + 1]), c = digit(s[i + 2]);
        out += alphabet[a * 4 + b / 4];
        out += alphabet[(b % 4) * 16 + c];
    }
    return out;
}

namespace {
// Runs the whole input through an initialised zlib stream, `step` being deflate or inflate, until
// the stream ends, fails or stops making progress. Returns zlib's last answer.
template <typename Step>
int pumpStream(z_stream& zs, const std::string& in, std::string& out, Step step) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    char buf[16384];
    int ret;
    // A full buffer can mean that zlib holds more output, so the loop goes on even when the input
    // is used up. Truncated input ends it without Z_STREAM_END, which is why callers test for that
    // value and not for an error.
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        ret = step(&zs);
        if (ret != Z_OK && ret != Z_STREAM_END) break;
        out.append(buf, sizeof buf - zs.avail_out);
    } while (ret != Z_STREAM_END && (zs.avail_in > 0 || zs.avail_out == 0));
    return ret;
}
}  // namespace

std::string Tools::zipBytes(const std::string& bytes) {
    z_stream zs{};
    // Adding 16 to the window bits asks for a gzip wrapper. Empty input still yields a gzip
    // stream, so an empty result means failure.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return "";
    std::string out;
    int ret = pumpStream(zs, bytes, out, [](z_stream* s) { return deflate(s, Z_FINISH); });
    deflateEnd(&zs);
    return ret == Z_STREAM_END ? out : "";
}

std::optional<std::string> Tools::unzipBytes(const std::string& bytes) {
    z_stream zs{};
    // Adding 32 makes inflate detect a zlib or gzip header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    std::string out;
    int ret = pumpStream(zs, bytes, out, [](z_stream* s) { return inflate(s, Z_NO_FLUSH); });
    inflateEnd(&zs);
    if (ret != Z_STREAM_END) return std::nullopt;
    return out;
}

std::string Tools::toBase64(const std::string& bytes) {
    static const char* tbl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += tbl[n >> 18];
        out += tbl[(n >> 12) & 63];
        out += tbl[(n >> 6) & 63];
        out += tbl[n & 63];
    }
    // One or two bytes are left over; the missing ones count as zero bits and '=' fills the group.
    // The single byte "M" (77) gives 19 and 16, so "TQ==".
    if (i < bytes.size()) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint8_t(bytes[i + 1]) << 8;
        out += tbl[n >> 18];
        out += tbl[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? tbl[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Decoding stops at the first '=' and skips whitespace; padding may be absent, but another
// character outside the alphabet gives nullopt.
std::optional<std::string> Tools::fromBase64(const std::string& text) {
    auto val = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        int v = val(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // bits counts the bits of acc not yet written. For "TQ", acc is 19 * 64 + 16 = 1232 with
        // 12 bits; shifting by 4 gives 77, "M", and the 4 spare bits are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string Tools::zipBytesToBase64(const std::string& bytes) { return toBase64(zipBytes(bytes)); }

std::optional<std::string> Tools::unzipBase64ToBytes(const std::string& text) {
    auto raw = fromBase64(text);
    if (!raw) return std::nullopt;
    return unzipBytes(*raw);
}

bool Tools::ExistsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Tools::CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The result comes from ec because create_directories itself returns false when the directory
    // already exists, which counts as success here.
    return !ec;
}

bool Tools::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    // A path that does not exist is no error for remove_all, so this is true then, whereas
    // DeleteFile returns false when there was nothing to delete.
    return !ec;
}

bool Tools::ExistsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Tools::DeleteFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

std::string Tools::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened and an empty file both give ""; use ExistsFile to tell them
    // apart.
    if (!in) return "";
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

bool Tools::WriteAllText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushing before the test brings out write errors that would otherwise surface only when the
    // stream closes, after the result was given.
    return static_cast<bool>(out.flush());
}
