#pragma once
// Shared set-up of the SDK tests: a fresh SDK, a temporary data folder, a pinned wall clock, the
// package configuration given as JSON, captured log lines and the replies the game would receive.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/io/DataFolder.h"
#include "engine/net/WebClient.h"
#include "sdk/core/KVSdk.h"
#include "sdk/core/NativeBridge.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVTools.h"
#include "support/World.h"

namespace sdktest {

using KVSDK::Json;

// 2026-12-21 10:00:00 local (a Monday), as UTC millis with offset 0.
constexpr int64_t kMonday = 1797847200000LL;

class SdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWorld();
        dir_ = std::filesystem::temp_directory_path() /
               ("kvsdk_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_.string());
        now_ = kMonday;
        engine::WallClock::setOverride([this] { return now_; }, 0);
        engine::Log::setSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
        config = Json::object();
        KVSDK::KVTools::setResourceProvider([this](const std::string& name) -> std::optional<std::string> {
            if (name != "cConfig" || config.is_null()) return std::nullopt;
            return config.dump();
        });
        KVSDK::KVSdk::registerModules();
    }
    void TearDown() override {
        resetWorld();
        engine::DataFolder::setRoot("");
        std::filesystem::remove_all(dir_);
    }

    // Starts the SDK through the backend, as the game's middleware does.
    bool start() {
        bool ok = false;
        bridge.initSDK([&ok](bool v) { ok = v; },
                       [this](const std::string& t) { replies.push_back(Json::parse(t)); });
        return ok;
    }
    void send(const std::string& cmd, const Json& data = Json::object()) {
        Json c = Json::object();
        c["cmd"] = cmd;
        c["data"] = data;
        bridge.request(c.dump(), nullptr);
    }
    // Advances the engine (and the wall clock) by the given seconds in 1/20 s frames.
    void step(double seconds) {
        int frames = static_cast<int>(seconds * 20 + 0.5);
        for (int i = 0; i < frames; ++i) {
            now_ += 50;
            engine::Engine::instance().step(0.05);
        }
    }
    // Steps frames until done() or a real-time bound passes (loopback servers answer in real time).
    bool waitFor(const std::function<bool()>& done, double maxSeconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::Engine::instance().step(0.001);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::vector<Json> repliesNamed(const std::string& cmd) const {
        std::vector<Json> out;
        for (auto& r : replies)
            if (r["cmd"] == cmd) out.push_back(r["data"]);
        return out;
    }
    bool logged(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // A package configuration that starts at once and stays offline.
    static Json offlineConfig(const std::string& modules = "KVModuleDemo") {
        Json c = Json::object();
        c["s_sdk_module_list"] = modules;
        c["s_sdk_rixa_channel_id"] = "ch1";
        c["s_sdk_tallyhub_game_id"] = "517";
        return c;
    }

    Json config;
    KVSDK::NativeBridge bridge;
    std::vector<Json> replies;
    std::vector<std::string> lines;
    int64_t now_ = kMonday;

  private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path dir_;
};

}  // namespace sdktest
