#pragma once
// Encoded sound data (WAV, OGG, MP3) as loaded; the audio backend decodes it on first play.
#include <string>

#include "engine/res/Asset.h"

namespace engine {

class AudioClip : public Asset {
  public:
    // The type that loads of this class ask for.
    static constexpr AssetType kType = AssetType::Audio;
    explicit AudioClip(std::string data) : data_(std::move(data)) {}
    AssetType type() const override { return AssetType::Audio; }
    const std::string& data() const { return data_; }

  private:
    std::string data_;
};

}  // namespace engine
