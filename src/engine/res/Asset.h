#pragma once
// Base of every loaded asset (text, bytes, template, texture, audio clip); assets are shared and
// type-tested at run time with std::dynamic_pointer_cast.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

enum class AssetType {
    Any = 0,   // no type asked: whatever the bundle holds
    Text,      // TextAsset: .json .txt .bytes .xml .csv and unknown files
    Template,  // TemplateAsset: .prefab .grmat .spriteatlas (JSON)
    Texture,   // Texture: .png .jpg
    Audio,     // AudioClip: .wav .ogg .mp3
    Manifest,  // the bundle manifest
};

const char* assetTypeName(AssetType type);
AssetType assetTypeFromName(const std::string& name);
// The type a file holds, from its extension.
AssetType assetTypeForPath(const std::string& path);

class Asset : public Object {
  public:
    // The type that loads of this class ask for.
    static constexpr AssetType kType = AssetType::Any;
    virtual ~Asset() = default;
    virtual AssetType type() const = 0;
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

  private:
    std::string name_;
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace engine
