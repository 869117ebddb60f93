/*
 * Renders strings with SDL_ttf and uploads them as GL textures, reusing both fonts and textures on
 * later requests. A lookup in get() either moves a hit to the front of the use list or renders the
 * text with a font opened on demand. The map and the list refer to each other, so they must change
 * together. init() has to come first, and a GL context must be current for rendering and clearing.
 */
#include "app/render/TextCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

TextCache::~TextCache() { clear(); }

bool TextCache::init(const std::string& fontPath) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log::error(engine::str("TTF_Init failed: ", TTF_GetError()));
        return false;
    }
    fontPath_ = fontPath;
    return font(24, false) != nullptr;
}

TTF_Font* TextCache::font(int size, bool bold) {
    size = std::clamp(size, 4, 256);
    auto key = std::make_pair(size, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), size);
    if (!f) {
        engine::Log::error(engine::str("cannot open font ", fontPath_, ": ", TTF_GetError()));
        // The failure is remembered as a null font, so later requests for this size and weight
        // neither retry the file nor log again until clear().
        fonts_[key] = nullptr;
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_[key] = f;
    return f;
}

const TextCache::Entry& TextCache::get(const std::string& text, int size, bool bold, int wrapWidth) {
    if (text.empty()) return empty_;
    Key key{text, size, bold, wrapWidth};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // splice relinks the node without copying it, so the iterator stored in the entry stays
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second.second);
        return it->second.first;
    }
    TTF_Font* f = font(size, bold);
    if (!f) return empty_;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, wrapWidth)
                                   : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return empty_;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return empty_;
    Entry e;
    e.width = rgba->w;
    e.height = rgba->h;
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    // Surface rows may be padded. GL counts the row length in pixels, hence pitch / 4; it is reset
    // to 0 after the upload so that other uploads aren't skewed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // At the limit the least recently used text gives up its texture, so a reference returned
    // earlier by get() may stop being valid after a later call.
    if (entries_.size() >= kMaxEntries) {
        Key old = lru_.back();
        lru_.pop_back();
        auto o = entries_.find(old);
        if (o != entries_.end()) {
            glDeleteTextures(1, &o->second.first.texture);
            entries_.erase(o);
        }
    }
    lru_.push_front(key);
    auto& slot = entries_[key];
    slot = {e, lru_.begin()};
    return slot.first;
}

void TextCache::clear() {
    for (auto& [k, v] : entries_) {
        if (v.first.texture) glDeleteTextures(1, &v.first.texture);
    }
    entries_.clear();
    lru_.clear();
    for (auto& [k, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    fonts_.clear();
}
