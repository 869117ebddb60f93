/*
 * Maps a checked folder and file name to a path below the root and reads, replaces or deletes the
 * file there. Every file operation first goes through pathOf, whose empty result means the name
 * was refused, and stops there if so. Writing fills a temporary file beside the target, flushes it
 * and renames it over the target, so a reader finds either the old or the new content. The root
 * override and the replaceable open function are process-wide and have no lock.
 */
#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string& rootOverride() {
    static std::string r;
    return r;
}

DataFolder::OpenFn& openForReads() {
    static DataFolder::OpenFn fn;
    return fn;
}

// write may take only part of the data: if 6 of 10 bytes go out, the next call starts at offset 6
// with 4 left. A call interrupted by a signal is repeated. Empty text succeeds without writing.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Flushes the directory entry itself, so a completed rename survives a power loss. This is best
// effort: failures are not reported.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

// A relative XDG_DATA_HOME is ignored. With HOME=/home/u the result is
// /home/u/.local/share/gaterunner; without a usable HOME the path starts at the working directory.
std::string DataFolder::defaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/gaterunner";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share/gaterunner";
}

std::string DataFolder::root() { return rootOverride().empty() ? defaultRoot() : rootOverride(); }

// Trailing slashes are cut because pathOf adds its own: "/data//" becomes "/data". A lone "/" is
// kept.
void DataFolder::setRoot(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    rootOverride() = p;
}

bool DataFolder::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // The unsigned type matters: bytes of non-ASCII UTF-8 are 0x80 and up and pass, while as
    // signed chars they would be negative and fail the 0x20 test.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

// Checks segment by segment: "game/x" tests "game", then "x". A leading, trailing or doubled slash
// yields an empty segment and is refused.
bool DataFolder::isValidFolder(const std::string& folder) {
    if (folder.empty()) return true;
    size_t start = 0;
    while (true) {
        size_t slash = folder.find('/', start);
        if (!isValidName(
                folder.substr(start, slash == std::string::npos ? std::string::npos : slash - start)))
            return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::string DataFolder::pathOf(const std::string& folder, const std::string& name) {
    if (!isValidFolder(folder) || !isValidName(name)) {
        Log::error(str("DataFolder: refused name \"", folder, folder.empty() ? "" : "/", name, "\""));
        return "";
    }
    return root() + "/" + (folder.empty() ? "" : folder + "/") + name;
}

std::optional<std::string> DataFolder::read(const std::string& folder, const std::string& name) {
    ReadResult r = readChecked(folder, name);
    if (!r.found()) return std::nullopt;
    return std::move(r.text);
}

// The status starts as Missing and becomes Found only once the end of the file is reached, so an
// empty file is Found with empty text.
ReadResult DataFolder::readChecked(const std::string& folder, const std::string& name) {
    ReadResult r;
    auto fail = [&r](std::string why) {
        r.status = ReadResult::Status::Failed;
        r.error = std::move(why);
        return r;
    };
    std::string path = pathOf(folder, name);
    if (path.empty()) return fail("refused name");
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe; the
    // regular-file test below then rejects it.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    int fd = openForReads() ? openForReads()(path.c_str(), flags) : ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT) return r;
        std::string why = str("cannot open ", path, ": ", std::strerror(errno));
        Log::error("DataFolder: " + why);
        return fail(why);
    }
    struct stat st {};
    // A directory can be opened read-only too, so the type is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        std::string why = path + " is not a regular file";
        Log::error("DataFolder: " + why);
        return fail(why);
    }
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = str("cannot read ", path, ": ", std::strerror(errno));
            Log::error("DataFolder: " + why);
            ::close(fd);
            // Drops what was read so far, so a Failed result never carries half a file.
            r.text.clear();
            return fail(why);
        }
        if (n == 0) break;
        r.text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadResult::Status::Found;
    return r;
}

// The function has to follow open's contract: a negative result with errno set, since readChecked
// tells Missing from Failed by errno.
void DataFolder::setOpenForReads(OpenFn fn) { openForReads() = std::move(fn); }

bool DataFolder::write(const std::string& folder, const std::string& name, const std::string& text) {
    std::string path = pathOf(folder, name);
    if (path.empty()) return false;
    std::string dir = path.substr(0, path.find_last_of('/'));
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        // Said as it is (a read-only file system, say), not as the missing file that follows from it.
        Log::error(str("DataFolder: cannot make the folder ", dir, ": ", ec.message()));
        return false;
    }
    // A file the player made read-only is not replaced behind their back.
    struct stat st {};
    // Renaming needs write permission on the directory, not on the file, so the mode is tested
    // here. 0444 has no write bit and is refused; 0644 keeps 0200 and goes on. A missing file
    // fails stat and goes on as well.
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        Log::error(str("DataFolder: cannot write ", path, ": the file is read-only"));
        return false;
    }
    // One fixed temporary name per file: a write cut short leaves only this file behind, and the
    // next write of the name replaces it.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error(str("DataFolder: cannot write ", tmp, ": ", std::strerror(errno)));
        return false;
    }
    // The data is flushed before the rename, so the final name never refers to content that is not
    // yet on disk.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    // close stands first so that it runs even after a failed write; the other order would leak the
    // descriptor.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        Log::error(str("DataFolder: cannot write ", path, ": ", std::strerror(err)));
        ::unlink(tmp.c_str());
        return false;
    }
    syncDir(dir);
    return true;
}

bool DataFolder::remove(const std::string& folder, const std::string& name) {
    std::string path = pathOf(folder, name);
    if (path.empty()) return false;
    // A file that was already missing counts as deleted.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::error(str("DataFolder: cannot delete ", path, ": ", std::strerror(errno)));
    return false;
}

bool DataFolder::exists(const std::string& folder, const std::string& name) {
    std::string path = pathOf(folder, name);
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
