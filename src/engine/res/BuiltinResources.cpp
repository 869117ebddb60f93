/*
 * Finds text resources and font files that lie outside the bundles, under the content root. Both
 * lookups check the relative path first, then try a fixed list of extensions and take the first
 * that fits.
 */
#include "engine/res/BuiltinResources.h"

#include <sys/stat.h>

#include "engine/res/BundleLoader.h"

namespace engine {
namespace {
bool isFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
// Accepts only forward-slash paths whose segments are all real names: "Fonts/simhei" passes, while
// "../x", "/x" and "a//b" do not.
bool isSafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Using <= lets a trailing slash produce a last empty segment, so "a/" is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

std::string BuiltinResources::folder() { return BundleLoader::contentRoot() + "/Builtin"; }

std::optional<std::string> BuiltinResources::loadText(const std::string& path) {
    if (!isSafeRelative(path)) return std::nullopt;
    for (const char* ext : {".json", ".txt", ".bytes", ""}) {
        std::string file = folder() + "/" + path + ext;
        std::string out;
        // A file that exists but cannot be read does not end the search; the next extension is
        // tried.
        if (isFile(file) && BundleLoader::readFile(file, out, nullptr)) return out;
    }
    return std::nullopt;
}

std::string BuiltinResources::fontPath(const std::string& name) {
    // System fonts come first for this name; if neither file exists, the Builtin folder is
    // searched.
    if (name == "Fonts/simhei" || name == "simhei") {
        for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                              "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"}) {
            if (isFile(p)) return p;
        }
    }
    if (isSafeRelative(name)) {
        for (const char* ext : {".ttf", ".ttc", ".otf"}) {
            std::string file = folder() + "/" + name + ext;
            if (isFile(file)) return file;
        }
    }
    return "";
}

}  // namespace engine
