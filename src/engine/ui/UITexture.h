#pragma once
// A texture shown by an image or a loader: an asset key the renderer resolves, or pixels/handle
// handed over by whoever made it. The release handler runs when the last holder lets go.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

struct UITexture {
    std::string key;  // asset key or URL it came from
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;     // optional pixels, width * height * 4
    std::shared_ptr<void> native;  // optional engine texture, not owned unless its deleter says so
    std::function<void()> onRelease;

    UITexture() = default;
    UITexture(const UITexture&) = delete;
    UITexture& operator=(const UITexture&) = delete;
    ~UITexture() {
        if (onRelease) onRelease();
    }
};

}  // namespace engine::ui
