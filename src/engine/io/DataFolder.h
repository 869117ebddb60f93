#pragma once
// The persistent data folder: whole-file read, atomic write and delete of named files, optionally in
// a subfolder ("game", "kvsdk"). Names are checked so nothing reaches outside the folder.
#include <functional>
#include <optional>
#include <string>

namespace engine {

// What a read found: the text, no such file, or a file that is there but could not be read.
struct ReadResult {
    enum class Status { Found, Missing, Failed };
    Status status = Status::Missing;
    std::string text;
    std::string error;  // the cause, when Failed
    bool found() const { return status == Status::Found; }
    bool failed() const { return status == Status::Failed; }
};

class DataFolder {
  public:
    // The folder's root; defaults to $XDG_DATA_HOME/gaterunner or ~/.local/share/gaterunner.
    static std::string root();
    // The app sets it from --data-dir; tests point it at a temporary folder. "" restores the default.
    static void setRoot(const std::string& path);
    static std::string defaultRoot();

    // A file name: not empty, not "." or "..", no "/", "\" or control characters, at most 255 bytes.
    static bool isValidName(const std::string& name);
    // A subfolder: "" or relative segments joined by "/", each a valid name.
    static bool isValidFolder(const std::string& folder);
    // Full path of a file, or "" when the folder or name is refused.
    static std::string pathOf(const std::string& folder, const std::string& name);

    // The whole file, or nothing when it is missing, unreadable or the name is refused.
    static std::optional<std::string> read(const std::string& folder, const std::string& name);
    // The same, telling a missing file (only "no such file") from one that could not be read.
    static ReadResult readChecked(const std::string& folder, const std::string& name);
    static std::optional<std::string> read(const std::string& name) { return read("", name); }
    // Writes the whole file atomically (temporary file, flush, rename); creates the subfolder.
    static bool write(const std::string& folder, const std::string& name, const std::string& text);
    static bool write(const std::string& name, const std::string& text) { return write("", name, text); }
    // Deletes the file; true when it is gone afterwards.
    static bool remove(const std::string& folder, const std::string& name);
    static bool remove(const std::string& name) { return remove("", name); }
    static bool exists(const std::string& folder, const std::string& name);

    // Replaces open(2) for reads (tests inject errors a root user cannot get from permissions);
    // null restores the real call.
    using OpenFn = std::function<int(const char* path, int flags)>;
    static void setOpenForReads(OpenFn fn);
};

}  // namespace engine
