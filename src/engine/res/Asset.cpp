/*
 * Maps asset types to the names stored in bundle headers and back, and picks a type from a file's
 * extension. The reverse lookup goes through the forward one, so each name is spelled in one
 * place.
 */
#include "engine/res/Asset.h"

#include <algorithm>
#include <cctype>

namespace engine {

const char* assetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Any:
            return "any";
        case AssetType::Text:
            return "text";
        case AssetType::Template:
            return "template";
        case AssetType::Texture:
            return "texture";
        case AssetType::Audio:
            return "audio";
        case AssetType::Manifest:
            return "manifest";
    }
    return "any";
}

AssetType assetTypeFromName(const std::string& name) {
    for (AssetType t :
         {AssetType::Text, AssetType::Template, AssetType::Texture, AssetType::Audio, AssetType::Manifest}) {
        if (name == assetTypeName(t)) return t;
    }
    // "any" and unknown names both end here.
    return AssetType::Any;
}

AssetType assetTypeForPath(const std::string& path) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension and counts
    // as text.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return AssetType::Text;
    std::string ext = path.substr(dot + 1);
    // "A.PNG" matches as "png". The unsigned char parameter matters, since tolower is undefined
    // for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "prefab" || ext == "grmat" || ext == "spriteatlas") return AssetType::Template;
    if (ext == "png" || ext == "jpg" || ext == "jpeg") return AssetType::Texture;
    if (ext == "wav" || ext == "ogg" || ext == "mp3") return AssetType::Audio;
    return AssetType::Text;
}

}  // namespace engine
