#pragma once
// Scripted SDK backend for tests: files in memory, sent commands recorded, replies pushed by the test.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/services/KVSDKBridge.h"
#include "framework/services/KVSdkMiddleware.h"

class FakeSdkBackend : public KVSDKBridge {
  public:
    std::map<std::string, std::string> files;
    std::vector<std::string> sent;
    int writes = 0;
    int inits = 0;
    bool failWrites = false;
    // Runs first in every write (the record's on its writer thread): a test holds or slows a write there.
    std::function<void(const std::string& name)> beforeWrite;
    // Files that are there but cannot be read, with the cause.
    std::map<std::string, std::string> unreadable;
    bool startResult = true;
    StartCallback onStart;
    TextCallback onReply;

    void initSDK(StartCallback start, TextCallback reply) override {
        ++inits;
        onStart = std::move(start);
        onReply = std::move(reply);
        if (onStart) onStart(startResult);
    }
    void request(const std::string& command, TextCallback) override { sent.push_back(command); }
    void readFile(const std::string& name, TextCallback cb) override {
        auto it = files.find(name);
        if (cb) cb(it == files.end() ? "" : it->second);
    }
    void readFileChecked(const std::string& name, FileCallback cb) override {
        engine::ReadResult r;
        if (auto u = unreadable.find(name); u != unreadable.end()) {
            r.status = engine::ReadResult::Status::Failed;
            r.error = u->second;
        } else if (auto it = files.find(name); it != files.end()) {
            r.status = engine::ReadResult::Status::Found;
            r.text = it->second;
        }
        if (cb) cb(r);
    }
    bool writeFile(const std::string& name, const std::string& text) override {
        if (beforeWrite) beforeWrite(name);
        if (failWrites) return false;
        ++writes;
        files[name] = text;
        return true;
    }
    void deleteFile(const std::string& name) override { files.erase(name); }

    // Pushes one reply text as the host would.
    void reply(const std::string& text) {
        if (onReply) onReply(text);
    }
    void reply(const std::string& cmd, const nlohmann::ordered_json& data) {
        reply(nlohmann::ordered_json{{"cmd", cmd}, {"data", data}}.dump());
    }
    // Commands sent with this name, parsed.
    std::vector<nlohmann::ordered_json> sentNamed(const std::string& cmd) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& s : sent) {
            auto j = nlohmann::ordered_json::parse(s, nullptr, false);
            if (j.is_object() && j.value("cmd", "") == cmd) out.push_back(j);
        }
        return out;
    }

    // Installs a fresh fake as the middleware's backend and returns it.
    static FakeSdkBackend* install() {
        auto fake = std::make_unique<FakeSdkBackend>();
        FakeSdkBackend* raw = fake.get();
        KVSdkMiddleware::reset();
        KVSdkMiddleware::setBridge(std::move(fake));
        return raw;
    }
};
