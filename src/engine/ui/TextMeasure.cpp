/*
 * Measures and wraps UTF-8 text with SDL_ttf, falling back to estimated sizes when the font can't
 * be used. Open fonts are kept in one cache shared by all callers and guarded by its mutex.
 * Changing the font file closes them, and later measurements reopen them from the new path. wrap()
 * takes no lock itself but calls measure() for each candidate line, which does.
 */
#include "engine/ui/TextMeasure.h"

#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {
const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontCache {
    std::mutex mutex;
    std::string path = kDefaultFont;
    bool initTried = false, initOk = false, warned = false;
    std::map<int, TTF_Font*> fonts;  // key: size * 2 + bold
    std::map<std::string, std::string> named{{"simhei", kDefaultFont}};

    // The caller must hold the mutex. A failed open is stored as null too, so it is not retried
    // until clear() empties the cache.
    TTF_Font* get(int size, bool bold) {
        if (!initTried) {
            initTried = true;
            initOk = TTF_WasInit() || TTF_Init() == 0;
        }
        if (!initOk || size <= 0) return nullptr;
        // Plain and bold of one size get separate entries: size 24 uses 48 and 49.
        int key = size * 2 + (bold ? 1 : 0);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (!f && !warned) {
            warned = true;
            Log::warn(str("ui font ", path, " not available; text sizes are estimated"));
        }
        if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        fonts[key] = f;
        return f;
    }
    void clear() {
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        fonts.clear();
        // Lets a new font file give its own warning if it can't be opened.
        warned = false;
    }
};
FontCache& cache() {
    static FontCache* c = new FontCache;  // kept for the whole run
    return *c;
}

size_t utf8Len(unsigned char c) {
    // A stray byte counts as a character of length 1, so loops over damaged text still move
    // forward.
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
}

// Takes single-byte characters as half the font size wide and longer ones as the full size. At
// size 24, two letters and one Chinese character come to 12 + 12 + 24 = 48 wide and 30 high.
glm::vec2 estimate(std::string_view t, int size) {
    float w = 0;
    for (size_t i = 0; i < t.size();) {
        size_t n = utf8Len(static_cast<unsigned char>(t[i]));
        w += n == 1 ? size * 0.5f : size;
        i += n;
    }
    return {w, std::ceil(size * 1.25f)};
}
}  // namespace

glm::vec2 TextMeasure::measure(std::string_view text, int fontSize, bool bold) {
    auto& c = cache();
    // Held until the measurement is done, so another thread can't close the font in the meantime.
    std::lock_guard lock(c.mutex);
    TTF_Font* f = c.get(fontSize, bold);
    if (!f) return estimate(text, fontSize);
    int w = 0, h = 0;
    std::string s(text);
    // Empty text still reports the font's height, which lineHeight() depends on.
    if (s.empty()) return {0, static_cast<float>(TTF_FontHeight(f))};
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return estimate(text, fontSize);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float TextMeasure::lineHeight(int fontSize) { return measure("", fontSize).y; }

// Newlines split first, and a trailing one adds an empty last line. With a maxWidth of 0 or less
// nothing else is broken.
std::vector<std::string> TextMeasure::wrap(std::string_view text, int fontSize, bool bold, float maxWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
        if (maxWidth <= 0 || measure(line, fontSize, bold).x <= maxWidth) {
            out.emplace_back(line);
        } else {
            // Break by characters, preferring the last space of a line.
            std::string cur;
            size_t lastSpace = std::string::npos;
            for (size_t i = 0; i < line.size();) {
                size_t n = utf8Len(static_cast<unsigned char>(line[i]));
                std::string next = cur + std::string(line.substr(i, n));
                // Requiring a non-empty cur gives a character wider than maxWidth a line of its
                // own, so the loop still advances.
                if (!cur.empty() && measure(next, fontSize, bold).x > maxWidth) {
                    // With room for seven characters, "hello world" overflows at the "o" after
                    // "hello w": "hello" is output and "w" starts the next line.
                    if (lastSpace != std::string::npos && line[i] != ' ') {
                        out.push_back(cur.substr(0, lastSpace));
                        cur = cur.substr(lastSpace + 1);
                    } else {
                        out.push_back(cur);
                        cur.clear();
                    }
                    lastSpace = std::string::npos;
                    // A space that would overflow is swallowed by the break and doesn't start the
                    // next line.
                    if (line[i] == ' ') {
                        i += n;
                        continue;
                    }
                    next = cur + std::string(line.substr(i, n));
                }
                // Taken before the space is appended, so it is the index of that space in cur.
                if (line[i] == ' ') lastSpace = cur.size();
                cur = std::move(next);
                i += n;
            }
            out.push_back(cur);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

void TextMeasure::setFontFile(std::string path) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    // The cached fonts came from the old path, so they are closed before it changes. An empty path
    // brings back the default font.
    c.clear();
    c.path = path.empty() ? kDefaultFont : std::move(path);
}

void TextMeasure::registerFont(const std::string& name, const std::string& path) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.named[name] = path;
}

bool TextMeasure::setDefaultFont(const std::string& name) {
    std::string path;
    {
        auto& c = cache();
        std::lock_guard lock(c.mutex);
        auto it = c.named.find(name);
        if (it == c.named.end()) {
            Log::warn(str("ui font \"", name, "\" is not registered"));
            return false;
        }
        path = it->second;
    }
    setFontFile(path);
    return true;
}

const std::string& TextMeasure::fontFile() { return cache().path; }

bool TextMeasure::fontAvailable() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    return c.get(24, false) != nullptr;
}

}  // namespace engine::ui
