#pragma once
// Whole-file text storage under the persistent data folder. Names are single path components
// (no separators, no "..", no leading dot); writes are atomic (temp file, flush, rename).
// File-system errors are logged and reported as false / none, never thrown.
#include <optional>
#include <string>

namespace KVSDK {

class KVDataFolder {
public:
    static void setRoot(const std::string& root);
    static const std::string& root();

    static bool isValidName(const std::string& name);
    // The full path of name in the sub-folder (e.g. "kvsdk", "game"); "" for an invalid name.
    static std::string pathOf(const std::string& folder, const std::string& name);

    static std::optional<std::string> readText(const std::string& folder, const std::string& name);
    static bool writeText(const std::string& folder, const std::string& name, const std::string& text);
    static bool remove(const std::string& folder, const std::string& name);
};

}  // namespace KVSDK
