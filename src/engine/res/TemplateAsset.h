#pragma once
// A JSON-described asset: object templates, materials, sprite atlases. The prefab module builds
// scene objects from json().
#include <nlohmann/json.hpp>
#include <string>

#include "engine/res/Asset.h"

namespace engine {

class TemplateAsset : public Asset {
  public:
    // The type that loads of this class ask for.
    static constexpr AssetType kType = AssetType::Template;
    TemplateAsset(std::string source, nlohmann::ordered_json json)
        : source_(std::move(source)), json_(std::move(json)) {}
    AssetType type() const override { return AssetType::Template; }
    const nlohmann::ordered_json& json() const { return json_; }
    const std::string& source() const { return source_; }

  private:
    std::string source_;
    nlohmann::ordered_json json_;
};

}  // namespace engine
