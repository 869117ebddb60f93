/*
 * Packs named assets into one byte string and reads them back. Parsing checks the layout and every
 * checksum up front but leaves the assets encoded. The first load of an asset runs the decoder
 * registered for its stored type and keeps the result, so later loads share the same object until
 * unload. The decoder table is shared by all bundles.
 */
#include "engine/res/AssetBundle.h"

#include <zlib.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/res/AudioClip.h"
#include "engine/res/BundleManifest.h"
#include "engine/res/TemplateAsset.h"
#include "engine/res/TextAsset.h"
#include "engine/res/Texture.h"

namespace engine {
namespace {
constexpr char kMagic[4] = {'G', 'R', 'A', 'B'};
constexpr uint32_t kVersion = 1;
// 16 MiB, the largest header that parse accepts.
constexpr uint32_t kMaxHeader = 16u << 20;

// Writes the lowest byte first whatever the machine's byte order: 1 becomes 01 00 00 00. getU32
// reads the same order.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
uint32_t getU32(const std::string& in, size_t at) {
    uint32_t v = 0;
    // Going through unsigned char keeps bytes of 0x80 and up from sign-extending over the higher
    // bits. The caller makes sure four bytes exist at this offset.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}
uint32_t crcOf(const std::string& bytes) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Built on first use with the default decoders. The reference is mutable because setDecoder
// replaces entries in place.
std::map<AssetType, AssetBundle::Decoder>& decoders() {
    static std::map<AssetType, AssetBundle::Decoder> d = {
        {AssetType::Text,
         [](const std::string& b, std::string*) -> AssetPtr { return std::make_shared<TextAsset>(b); }},
        {AssetType::Audio,
         [](const std::string& b, std::string*) -> AssetPtr { return std::make_shared<AudioClip>(b); }},
        {AssetType::Texture,
         [](const std::string& b, std::string* e) -> AssetPtr { return Texture::decode(b, e); }},
        {AssetType::Manifest,
         [](const std::string& b, std::string* e) -> AssetPtr { return BundleManifest::fromJson(b, e); }},
        {AssetType::Template,
         [](const std::string& b, std::string* e) -> AssetPtr {
             std::string why;
             auto json = BoundedJson::parse(b, &why);
             if (!json) {
                 if (e) *e = "template is not JSON: " + why;
                 return nullptr;
             }
             return std::make_shared<TemplateAsset>(b, std::move(*json));
         }},
    };
    return d;
}
}  // namespace

std::string AssetBundle::toLower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string AssetBundle::baseNameForKey(const std::string& key) {
    std::string out = key;
    for (char& c : out) {
        // "UI/Main Menu.prefab" becomes "UI_Main_Menu_prefab". Different keys can meet in one
        // name: "a/b" and "a.b" both give "a_b".
        if (c == '/' || c == ' ' || c == '.') c = '_';
    }
    return out;
}

std::string AssetBundle::assetNameForKey(const std::string& key) {
    size_t slash = key.find_last_of('/');
    std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    // Only the last extension goes: "UI/Main.v2.prefab" gives "Main.v2". Case is kept here; parse
    // and the lookups lower it.
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string AssetBundle::encode(const std::string& bundleName, const std::vector<Entry>& entries) {
    nlohmann::ordered_json assets = nlohmann::ordered_json::array();
    // Offsets are not stored. A reader finds each asset by adding up the sizes before it, so this
    // loop and the one appending the bytes must go through the entries in the same order.
    for (const auto& e : entries) {
        assets.push_back({{"name", e.name},
                          {"key", e.key},
                          {"type", assetTypeName(e.type)},
                          {"size", e.bytes.size()},
                          {"crc", crcOf(e.bytes)}});
    }
    std::string header = nlohmann::ordered_json{{"bundle", bundleName}, {"assets", assets}}.dump();
    std::string out(kMagic, 4);
    putU32(out, kVersion);
    putU32(out, static_cast<uint32_t>(header.size()));
    out += header;
    for (const auto& e : entries) out += e.bytes;
    return out;
}

std::shared_ptr<AssetBundle> AssetBundle::parse(const std::string& bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
        if (error) *error = why;
        return nullptr;
    };
    // 12 bytes are the fixed part: magic, version and header length, four each.
    if (bytes.size() < 12 || bytes.compare(0, 4, kMagic, 4) != 0) return fail("not an asset bundle");
    if (getU32(bytes, 4) != kVersion) return fail("unsupported bundle version");
    uint32_t headerLen = getU32(bytes, 8);
    // Widening to size_t before adding keeps a huge length from wrapping in 32 bits and passing
    // the test.
    if (headerLen > kMaxHeader || 12 + static_cast<size_t>(headerLen) > bytes.size())
        return fail("bundle is truncated");
    auto bundle = std::make_shared<AssetBundle>();
    try {
        auto h = nlohmann::json::parse(bytes.substr(12, headerLen));
        bundle->name_ = h.at("bundle").get<std::string>();
        // Start of the first asset's bytes; it moves on by each size and never passes the end of
        // the file.
        size_t at = 12 + headerLen;
        for (const auto& a : h.at("assets")) {
            Entry e;
            // Lookups lower-case the name they are given, so stored names must be lower-case to
            // match.
            e.name = toLower(a.at("name").get<std::string>());
            // The key may be absent; a missing name, type, size or crc throws and ends in the
            // catch below.
            e.key = a.value("key", "");
            // An unknown type name becomes Any, which has no decoder by default, so the bundle
            // still parses and only loading that asset fails.
            e.type = assetTypeFromName(a.at("type").get<std::string>());
            size_t size = a.at("size").get<size_t>();
            // Comparing with the remaining bytes, rather than adding size to the offset, cannot
            // overflow on a huge size.
            if (size > bytes.size() - at) return fail("bundle is truncated");
            e.bytes = bytes.substr(at, size);
            at += size;
            if (crcOf(e.bytes) != a.at("crc").get<uint32_t>())
                return fail("bundle is damaged (" + e.name + ")");
            bundle->entries_.push_back(std::move(e));
        }
        // The sizes must account for the whole file: a header ending at 100 with assets of 20 and
        // 30 bytes needs exactly 150.
        if (at != bytes.size()) return fail("bundle has trailing bytes");
    } catch (const std::exception& ex) {
        return fail(std::string("bundle header is damaged: ") + ex.what());
    }
    return bundle;
}

std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

bool AssetBundle::contains(const std::string& assetName) const {
    std::string n = toLower(assetName);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == n; });
}

AssetPtr AssetBundle::loadAsset(const std::string& assetName, AssetType type, std::string* error) {
    std::string n = toLower(assetName);
    // With duplicate names the first entry wins.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == n; });
    if (it == entries_.end()) {
        if (error) *error = "asset " + n + " is not in bundle " + name_;
        return nullptr;
    }
    // Tested before the cache, so asking for the wrong type fails even when the asset is already
    // decoded.
    if (type != AssetType::Any && type != it->type) {
        if (error)
            *error = "asset " + n + " is a " + assetTypeName(it->type) + ", not a " + assetTypeName(type);
        return nullptr;
    }
    if (auto d = decoded_.find(n); d != decoded_.end()) return d->second;
    auto dec = decoders().find(it->type);
    std::string why;
    // A type without a decoder, or with an empty function set for it, gives null here instead of a
    // call that throws.
    AssetPtr asset = dec != decoders().end() && dec->second ? dec->second(it->bytes, &why) : nullptr;
    if (!asset) {
        if (error) *error = "cannot decode " + n + ": " + (why.empty() ? "no decoder" : why);
        return nullptr;
    }
    asset->setName(n);
    // Only successes are kept; after a failure the next load decodes again.
    decoded_[n] = asset;
    return asset;
}

// Assets already decoded stay as they are until unload; the new decoder serves later decodes.
void AssetBundle::setDecoder(AssetType type, Decoder decoder) { decoders()[type] = std::move(decoder); }

}  // namespace engine
