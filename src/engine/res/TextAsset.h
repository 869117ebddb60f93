#pragma once
// Text or raw bytes from a bundle (configuration tables, layout packages, any unknown file).
#include <string>

#include "engine/res/Asset.h"

namespace engine {

class TextAsset : public Asset {
  public:
    // The type that loads of this class ask for.
    static constexpr AssetType kType = AssetType::Text;
    explicit TextAsset(std::string data = {}) : data_(std::move(data)) {}
    AssetType type() const override { return AssetType::Text; }
    const std::string& text() const { return data_; }
    // The same content seen as bytes.
    const std::string& bytes() const { return data_; }

  private:
    std::string data_;
};

}  // namespace engine
