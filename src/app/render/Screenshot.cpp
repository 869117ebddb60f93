/*
 * Reads the framebuffer back as RGBA, turns its rows over, makes the pixels opaque and writes them
 * as a PNG. A false return comes with a message in error.
 */
#include "app/render/Screenshot.h"

#include <algorithm>
#include <vector>

#include "app/render/Gl.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

bool saveScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    // Rows are packed without padding, so each starts exactly width * 4 bytes after the last, as
    // the flip below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 takes input row 2.
        std::copy_n(&pixels[(height - 1 - y) * row], row, &flipped[y * row]);
        // Alpha left in the framebuffer by blending would make the picture see-through.
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) flipped[y * row + x * 4 + 3] = 255;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
