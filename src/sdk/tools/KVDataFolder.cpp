/*
 * Turns a folder and a checked name into a path under one process-wide root, then reads, replaces
 * or deletes that file. The three file operations go through pathOf, whose empty result means a
 * refused name. The root is worked out on first use and can be replaced by setRoot, which affects
 * later calls only.
 */
#include "sdk/tools/KVDataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace KVSDK {
namespace {
std::string& rootRef() {
    // The first variable that is set and not empty wins; without one, the relative folder "data"
    // is used.
    static std::string root = [] {
        if (const char* d = std::getenv("GR_DATA_DIR"); d && *d) return std::string(d);
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/gaterunner";
        if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/gaterunner";
        return std::string("data");
    }();
    return root;
}
void logFsError(const std::string& what, const std::string& path, const std::string& why) {
    engine::Log::error("KVSDK/Tools/KVDataFolder: " + what + " failed for " + path + ": " + why);
}
}  // namespace

void KVDataFolder::setRoot(const std::string& root) { rootRef() = root; }
const std::string& KVDataFolder::root() { return rootRef(); }

bool KVDataFolder::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    for (char c : name) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and be refused as control characters.
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::string KVDataFolder::pathOf(const std::string& folder, const std::string& name) {
    if (!isValidName(name)) return "";
    return root() + "/" + folder + "/" + name;
}

std::optional<std::string> KVDataFolder::readText(const std::string& folder, const std::string& name) {
    std::string path = pathOf(folder, name);
    if (path.empty()) {
        engine::Log::warn("KVSDK/Tools/KVDataFolder: refused file name \"" + name + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    // A missing file gives none without a log line; only a file that exists but cannot be opened
    // is logged.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logFsError("read", path, "cannot open");
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool KVDataFolder::writeText(const std::string& folder, const std::string& name, const std::string& text) {
    std::string path = pathOf(folder, name);
    if (path.empty()) {
        engine::Log::warn("KVSDK/Tools/KVDataFolder: refused file name \"" + name + "\"");
        return false;
    }
    std::error_code ec;
    // Folders that already exist are no error here.
    fs::create_directories(root() + "/" + folder, ec);
    if (ec) {
        logFsError("create folder", root() + "/" + folder, ec.message());
        return false;
    }
    // The temporary file sits beside the target, so the rename stays within one folder and the old
    // content remains in place until the new text is complete.
    std::string tmp = path + ".tmp";
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) {
            logFsError("open", tmp, "cannot create");
            return false;
        }
        bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = (std::fflush(f) == 0) && ok;
        // The call stands left of && so that the file is closed even after a failed write. Flush
        // and close are checked because buffered data may fail only there.
        ok = (std::fclose(f) == 0) && ok;
        if (!ok) {
            logFsError("write", tmp, "short write");
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        logFsError("rename", path, ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool KVDataFolder::remove(const std::string& folder, const std::string& name) {
    std::string path = pathOf(folder, name);
    if (path.empty()) {
        engine::Log::warn("KVSDK/Tools/KVDataFolder: refused file name \"" + name + "\"");
        return false;
    }
    std::error_code ec;
    // Deleting a file that does not exist sets no error, so the result is still true.
    fs::remove(path, ec);
    if (ec) {
        logFsError("delete", path, ec.message());
        return false;
    }
    return true;
}

}  // namespace KVSDK
