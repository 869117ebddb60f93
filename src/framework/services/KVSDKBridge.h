#pragma once
// The SDK backend interface: the host backend and the in-process SDK both implement it.
#include <functional>
#include <string>

class KVSDKBridge {
  public:
    using StartCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;

    virtual ~KVSDKBridge() = default;
    // Starts the backend; every reply text goes to onReply, onStart gets the start result.
    virtual void initSDK(StartCallback onStart, TextCallback onReply) = 0;
    // Sends one command JSON text.
    virtual void request(const std::string& command, TextCallback callback) = 0;
    // Reads a named file; the callback gets its text, or an empty text when there is none.
    virtual void readFile(const std::string& name, TextCallback callback) = 0;
    // Writes a named file whole. Returns false when the write failed.
    virtual bool writeFile(const std::string& name, const std::string& text) = 0;
    virtual void deleteFile(const std::string& name) = 0;
};
