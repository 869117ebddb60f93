#pragma once
// Resources shipped with the game outside the bundles: text resources by path without extension
// ("cConfig") from the content folder's "Builtin" (copied from assets/Builtin), and fonts by name
// ("Fonts/simhei" is the CJK font).
#include <optional>
#include <string>

namespace engine {

class BuiltinResources {
  public:
    // The text of "<content>/Builtin/<path>" with the first extension that exists (.json, .txt,
    // .bytes, none); nothing for a missing resource or a path that leaves the folder.
    static std::optional<std::string> loadText(const std::string& path);
    // A font file for a built-in font name; "" when none is known.
    static std::string fontPath(const std::string& name);
    static std::string folder();
};

}  // namespace engine
