#pragma once
// Checks a package's layout source (assets/Game/fgui/<pkg>/<pkg>.json) and writes the package
// description bytes that Package::addPackage reads. Every error names the file, item and child.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Node.h"

namespace engine::ui {

class LayoutCompiler {
  public:
    struct Result {
        bool ok = false;
        std::vector<std::string> errors;
        Json package;                // the checked, normalised description
        std::vector<uint8_t> bytes;  // what "<pkg>_fui.bytes" holds
    };

    // Reads <folder>/<folder name>.json; the package is named after the folder.
    static Result compileFolder(const std::filesystem::path& folder);
    static Result compileSource(const std::string& text, const std::string& fileName, const std::string& pkg);

    // The encoded form and back (Package uses decode on load).
    static std::vector<uint8_t> encode(const Json& normalised);
    static bool decode(const std::vector<uint8_t>& bytes, Json& out, std::string& error);
};

}  // namespace engine::ui
