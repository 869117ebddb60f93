#pragma once
// One read bundle file: named assets with their stored type and bytes. File layout: "GRAB", a
// 4-byte version, a 4-byte header length, a JSON header {"bundle", "assets": [{"name", "key",
// "type", "size", "crc"}]}, then the assets' bytes in header order.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class AssetBundle {
  public:
    struct Entry {
        std::string name;  // lower-case asset name
        std::string key;   // the asset key it was packed from
        AssetType type = AssetType::Text;
        std::string bytes;
    };
    using Decoder = std::function<AssetPtr(const std::string& bytes, std::string* error)>;

    // The bytes of a bundle file holding the entries.
    static std::string encode(const std::string& bundleName, const std::vector<Entry>& entries);
    // Reads bundle bytes; null with a reason for a truncated, damaged or foreign file.
    static std::shared_ptr<AssetBundle> parse(const std::string& bytes, std::string* error);

    // Bundle base name of an asset key: "/", " " and "." become "_" (case kept).
    static std::string baseNameForKey(const std::string& key);
    // Asset name of a key: its file name without the extension.
    static std::string assetNameForKey(const std::string& key);
    static std::string toLower(std::string s);

    const std::string& name() const { return name_; }
    std::vector<std::string> assetNames() const;
    bool contains(const std::string& assetName) const;
    // Decodes the named asset (name compared lower-cased); Any accepts whatever type is stored.
    // Null with a reason when it is missing, of another type or undecodable. Decoded assets are kept.
    AssetPtr loadAsset(const std::string& assetName, AssetType type, std::string* error = nullptr);
    // Drops the decoded assets this bundle keeps.
    void unload() { decoded_.clear(); }

    // Replaces how a stored type is decoded (the prefab module may build its own template class).
    static void setDecoder(AssetType type, Decoder decoder);

  private:
    std::string name_;
    std::vector<Entry> entries_;
    std::map<std::string, AssetPtr> decoded_;
};

}  // namespace engine
