/*
 * Resolves an image source to the texture path to draw, taking colour and size from the package
 * item when there is one, and maps layout properties onto these fields.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Package.h"

namespace engine::ui {

void Image::setSrc(std::string src) {
    src_ = std::move(src);
    texturePath_.clear();
    if (const PackageItem* item = Package::getItemByUrl(src_)) {
        texturePath_ = item->texturePath();
        if (auto c =
                item->desc.contains("color") ? Color::parse(item->desc.value("color", "")) : std::nullopt)
            color_ = *c;
        auto size = item->desc.value("size", Json());
        // The item's size is only a default: a node that already has a width or height keeps it.
        if (width() == 0 && height() == 0 && size.is_array() && size.size() == 2)
            setSize(size[0].get<float>(), size[1].get<float>());
    } else if (src_.rfind("ui://", 0) != 0) {
        texturePath_ = src_;
    }
}

bool Image::setProperty(std::string_view key, const Json& v) {
    if (key == "src") {
        setSrc(v.is_string() ? v.get<std::string>() : "");
    } else if (key == "color") {
        if (v.is_string()) color_ = Color::parse(v.get<std::string>()).value_or(color_);
    } else if (key == "flipX") {
        flipX_ = v.is_boolean() && v.get<bool>();
    } else if (key == "flipY") {
        flipY_ = v.is_boolean() && v.get<bool>();
    } else {
        return Node::setProperty(key, v);
    }
    return true;
}

Json Image::getProperty(std::string_view key) const {
    if (key == "color") return color_.hex();
    if (key == "src") return src_;
    return Node::getProperty(key);
}

}  // namespace engine::ui
