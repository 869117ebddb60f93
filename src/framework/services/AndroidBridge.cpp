#include "framework/services/AndroidBridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "framework/services/KVAndroidBridge.h"

namespace fs = std::filesystem;

std::string AndroidBridge::record_path;

namespace {
// Plain file names only: nothing may read or write outside the record folder.
bool isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string persistentDataPath() {
    // The host's persistent data folder; the working folder stands in where none is given.
    const char* env = std::getenv("GR_DATA_DIR");
    return env && *env ? env : ".";
}

// Writes beside the target, syncs, then renames over it: a crash leaves the old or the new file.
bool writeAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}
}  // namespace

void AndroidBridge::initSDK(StartCallback onStart, TextCallback onReply) {
    KVAndroidBridge::Init(std::move(onReply));
    if (record_path.empty()) record_path = persistentDataPath() + "/.rd/";
    std::error_code ec;
    fs::create_directories(record_path, ec);
    if (ec) engine::Log::error(engine::str("AndroidBridge: cannot create ", record_path, ": ", ec.message()));
    if (onStart) onStart(true);
}

void AndroidBridge::request(const std::string& command, TextCallback) { KVAndroidBridge::sendToSdk(command); }

std::string AndroidBridge::getCacheGameFile(const std::string& name) {
    if (!isPlainName(name)) return "";
    return record_path + name;
}

void AndroidBridge::readFile(const std::string& name, TextCallback callback) {
    std::string text;
    std::string path = getCacheGameFile(name);
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream os;
            os << in.rdbuf();
            text = os.str();
        }
    } else {
        engine::Log::error(engine::str("AndroidBridge.readFile bad name: ", name));
    }
    if (callback) callback(text);
}

bool AndroidBridge::writeFile(const std::string& name, const std::string& text) {
    std::string path = getCacheGameFile(name);
    if (path.empty()) {
        engine::Log::error(engine::str("AndroidBridge.writeFile bad name: ", name));
        return false;
    }
    if (!writeAtomically(path, text)) {
        engine::Log::error(engine::str("AndroidBridge.writeFile failed: ", name));
        return false;
    }
    return true;
}

void AndroidBridge::deleteFile(const std::string& name) {
    std::string path = getCacheGameFile(name);
    if (path.empty()) return;
    std::error_code ec;
    fs::remove(path, ec);
}
