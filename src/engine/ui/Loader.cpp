/*
 * Shows one thing at a time: an image item's path and colour, a component made as a child, or a
 * texture. setUrl drops the old content and then either resolves a package URL or hands the URL to
 * loadExternal. A package URL with no item yet puts the loader on a shared waiting list, which
 * retryMissing goes through again. Component content is refitted whenever the loader's size or
 * fill mode changes.
 */
#include "engine/ui/Loader.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Package.h"

namespace engine::ui {

namespace {
// Loaders waiting for a package item that was not installed when their URL was set.
std::vector<WeakRef<Loader>>& missing() {
    // Weak references, so that waiting for a package does not keep a loader alive.
    static std::vector<WeakRef<Loader>> list;
    return list;
}
}  // namespace

Loader::Loader() : Component(NodeKind::Loader) { setOpaque(true); }
Loader::~Loader() = default;

void Loader::clearContent() {
    if (Node* c = content_.get()) c->dispose();
    content_.reset();
    // Only textures that came through onExternalLoadSuccess go back to freeExternal; one given to
    // setTexture is just released.
    if (texture_ && textureIsExternal_) freeExternal(texture_);
    texture_.reset();
    textureIsExternal_ = false;
    texturePath_.clear();
    imageRadius_ = imageScaleBase_ = 0;
}

void Loader::setUrl(std::string url) {
    // Setting the same URL again does nothing, even if its last load failed. Clear the URL first
    // to force another try.
    if (url == url_) return;
    clearContent();
    url_ = std::move(url);
    if (url_.empty()) return;
    if (url_.rfind("ui://", 0) == 0) {
        if (!resolve()) {
            Log::warn(str("ui loader \"", name(), "\": no item ", url_, " (shown once its package is added)"));
            missing().emplace_back(this);
        }
        return;
    }
    loadExternal();
}

void Loader::retryMissing() {
    // The list is taken out before the loop because resolve can create components whose own
    // loaders join missing(), and growing the vector being walked would invalidate the iteration.
    auto waiting = std::move(missing());
    missing().clear();
    for (auto& ref : waiting) {
        Loader* l = ref.get();
        // An entry can be stale: the loader may be gone, have another URL by now, or be filled
        // already, for instance when it was queued twice.
        if (!l || l->isDisposed() || l->url_.rfind("ui://", 0) != 0 || l->texture_ || l->content_ ||
            !l->texturePath_.empty())
            continue;
        if (!l->resolve()) missing().push_back(ref);
    }
}

// True means that the item exists, even if no object could be made from it, so such a loader is
// not queued. An image only has its data stored here, while other kinds become a child.
bool Loader::resolve() {
    const PackageItem* item = Package::getItemByUrl(url_);
    if (!item) return false;
    if (item->kind == "image") {
        texturePath_ = item->texturePath();
        if (auto c = Color::parse(item->desc.value("color", ""))) color_ = *c;
        auto size = item->desc.value("size", Json());
        bool sized = size.is_array() && size.size() == 2;
        imageRadius_ = item->desc.value("radius", 0.0f);
        imageScaleBase_ = sized ? std::min(size[0].get<float>(), size[1].get<float>()) : 0;
        if (autoSize_ && sized) setSize(size[0].get<float>(), size[1].get<float>());
        return true;
    }
    auto obj = Package::createObjectFromUrl(url_);
    if (!obj) return true;
    // Sized before the child is attached, so with autoSize the fit that follows gives a scale of
    // 1.
    if (autoSize_) setSize(obj->width(), obj->height());
    content_.reset(addChild(std::move(obj)));
    fitContent();
    return true;
}

// Content of 200x200 in a loader of 100x50 has fx 0.5 and fy 0.25. Scale uses 0.25 for both and
// puts the result at (25, 0); ScaleMatchWidth uses 0.5, so the content is 100 high and starts at y
// -25. Empty sizes return early, which also avoids dividing by zero.
void Loader::fitContent() {
    Node* c = content_.get();
    if (!c || fill_ == LoaderFill::None || c->width() <= 0 || c->height() <= 0 || width() <= 0 ||
        height() <= 0)
        return;
    float fx = std::min(1.f, width() / c->width()), fy = std::min(1.f, height() / c->height());
    float sx = 1, sy = 1;
    switch (fill_) {
        case LoaderFill::Scale:
            sx = sy = std::min(fx, fy);
            break;
        case LoaderFill::ScaleFree:
            sx = fx, sy = fy;
            break;
        case LoaderFill::ScaleMatchWidth:
            sx = sy = fx;
            break;
        case LoaderFill::ScaleMatchHeight:
            sx = sy = fy;
            break;
        case LoaderFill::None:
            break;
    }
    c->setScale(sx, sy);
    // The scaled item's top-left, whatever its pivot.
    glm::vec2 at((width() - c->width() * sx) / 2, (height() - c->height() * sy) / 2);
    glm::vec2 piv(c->pivotX() * c->width(), c->pivotY() * c->height());
    // Scaling happens around the pivot, so the position must make up for it. For width 200, pivot
    // 0.5, scale 0.5 and a wanted left edge of 0, x is -50, or 50 when the pivot is the anchor.
    glm::vec2 xy = c->pivotAsAnchor() ? at + glm::vec2(sx, sy) * piv : at - piv + glm::vec2(sx, sy) * piv;
    c->setXY(xy.x, xy.y);
}

// A radius of 10 on an item whose smaller side is 100 becomes 5 in a loader of 50x80. Without a
// known item size the radius stays unscaled.
float Loader::imageRadius() const {
    if (imageScaleBase_ <= 0) return imageRadius_;
    return imageRadius_ * std::min(width(), height()) / imageScaleBase_;
}

void Loader::setTexture(std::shared_ptr<UITexture> tex) {
    clearContent();
    // Cleared so that setting the former URL later is not ignored as unchanged.
    url_.clear();
    texture_ = std::move(tex);
    if (texture_ && autoSize_)
        setSize(static_cast<float>(texture_->width), static_cast<float>(texture_->height));
}

void Loader::loadExternal() {
    Log::warn(str("ui loader \"", name(), "\": no external loader for ", url_));
    onExternalLoadFailed();
}

void Loader::onExternalLoadSuccess(std::shared_ptr<UITexture> tex) {
    if (isDisposed()) return;
    if (texture_ && textureIsExternal_) freeExternal(texture_);
    texture_ = std::move(tex);
    textureIsExternal_ = true;
    if (texture_ && autoSize_)
        setSize(static_cast<float>(texture_->width), static_cast<float>(texture_->height));
}

void Loader::onExternalLoadFailed() {
    if (texture_ && textureIsExternal_) freeExternal(texture_);
    texture_.reset();
    textureIsExternal_ = false;
}

// The external texture is let go here and not in the destructor, where the virtual call would no
// longer reach a subclass's freeExternal. The early return keeps it from being freed twice.
void Loader::dispose() {
    if (isDisposed()) return;
    if (texture_ && textureIsExternal_) freeExternal(texture_);
    texture_.reset();
    textureIsExternal_ = false;
    Component::dispose();
}

bool Loader::setProperty(std::string_view key, const Json& v) {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (key == "url") {
        setUrl(s);
    } else if (key == "fillMode") {
        fill_ = s == "none"          ? LoaderFill::None
                : s == "scaleFree"   ? LoaderFill::ScaleFree
                : s == "matchWidth"  ? LoaderFill::ScaleMatchWidth
                : s == "matchHeight" ? LoaderFill::ScaleMatchHeight
                                     : LoaderFill::Scale;
        fitContent();
    } else if (key == "autoSize") {
        // Affects only content shown afterwards, so "autoSize" has to be applied before "url".
        autoSize_ = v.is_boolean() && v.get<bool>();
    } else if (key == "color") {
        if (auto c = Color::parse(s)) color_ = *c;
    } else {
        return Component::setProperty(key, v);
    }
    return true;
}

Json Loader::getProperty(std::string_view key) const {
    if (key == "url") return url_;
    if (key == "color") return color_.hex();
    return Component::getProperty(key);
}

}  // namespace engine::ui
