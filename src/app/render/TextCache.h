#pragma once
// Rendered text strings as GL textures (white with alpha), cached by text, size, weight and wrap width.
#include <SDL2/SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <tuple>

#include "app/render/Gl.h"

class TextCache {
  public:
    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };

    ~TextCache();
    // The font file; false when it cannot be opened.
    bool init(const std::string& fontPath);
    // The texture of a text; an entry with texture 0 for empty text or a font failure.
    const Entry& get(const std::string& text, int size, bool bold, int wrapWidth = 0);
    void clear();

  private:
    using Key = std::tuple<std::string, int, bool, int>;
    TTF_Font* font(int size, bool bold);
    std::string fontPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, std::pair<Entry, std::list<Key>::iterator>> entries_;
    std::list<Key> lru_;
    Entry empty_;
    static constexpr size_t kMaxEntries = 600;
};
