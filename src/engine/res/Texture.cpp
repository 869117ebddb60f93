// The one unit that compiles stb_image; everything else decodes through Texture::decode.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include "engine/res/Texture.h"

#include <stb_image.h>

#include <limits>

namespace engine {

std::shared_ptr<Texture> Texture::decode(const std::string& bytes, std::string* error) {
    // stb_image takes the length as an int, so a larger size must be refused before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "empty or oversized image data";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds; n receives the file's own
    // count.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = std::string("not a decodable image: ") + stbi_failure_reason();
        return nullptr;
    }
    // Widening w first makes the whole product a size_t; a 2 by 3 image gives 24 bytes.
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(px));
}

}  // namespace engine
