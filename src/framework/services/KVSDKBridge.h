#pragma once
// The SDK backend interface: the host backend and the in-process SDK both implement it.
#include <functional>
#include <string>

#include "engine/io/DataFolder.h"

class KVSDKBridge {
  public:
    using StartCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;
    using FileCallback = std::function<void(const engine::ReadResult&)>;

    virtual ~KVSDKBridge() = default;
    // Starts the backend; every reply text goes to onReply, onStart gets the start result.
    virtual void initSDK(StartCallback onStart, TextCallback onReply) = 0;
    // Sends one command JSON text.
    virtual void request(const std::string& command, TextCallback callback) = 0;
    // Reads a named file; the callback gets its text, or an empty text when there is none.
    virtual void readFile(const std::string& name, TextCallback callback) = 0;
    // Reads a named file and says whether it was there, missing or unreadable (with the cause).
    // Backends that cannot tell take an empty text as a missing file.
    virtual void readFileChecked(const std::string& name, FileCallback callback) {
        readFile(name, [callback](const std::string& text) {
            engine::ReadResult r;
            if (!text.empty()) {
                r.status = engine::ReadResult::Status::Found;
                r.text = text;
            }
            if (callback) callback(r);
        });
    }
    // Writes a named file whole. Returns false when the write failed.
    virtual bool writeFile(const std::string& name, const std::string& text) = 0;
    virtual void deleteFile(const std::string& name) = 0;
};
