#pragma once
// A decoded image: RGBA8 pixels, rows top to bottom. The renderer uploads it on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Asset.h"

namespace engine {

class Texture : public Asset {
  public:
    // The type that loads of this class ask for.
    static constexpr AssetType kType = AssetType::Texture;
    Texture(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)) {}
    AssetType type() const override { return AssetType::Texture; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Decodes PNG or JPEG bytes; null with a reason in error when the data is not an image.
    static std::shared_ptr<Texture> decode(const std::string& bytes, std::string* error = nullptr);

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
