// The SDK command text both ways: the first byte picks the game's reply parser (the middleware's
// reply entry) or the in-process SDK's JSON entry, which then runs a few frames.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/SdkStruct.h"
#include "sdk/core/KVSdk.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/core/NativeBridge.h"
#include "sdk/tools/KVHttp.h"

namespace {

// Created once in LLVMFuzzerInitialize and not deleted or reset between inputs, so what one input
// leaves in the SDK is still there for the next.
KVSDK::NativeBridge* g_bridge = nullptr;

// No network while fuzzing: every request fails at once.
struct OfflineTransport : KVSDK::KVHttpTransport {
    // Calls done before returning, so the caller gets the failure while still inside its own send
    // call.
    void send(const KVSDK::KVHttpRequest&, Done done) override { done(false, "offline"); }
};

void registerReplies() {
    SdkBridge::registerCmd<SdkStruct::R_openAdvResult>("/c/openAdvResult", [](const auto&) {});
    SdkBridge::registerCmd<SdkStruct::R_channelInfoResult>("/c/channelInfoResult", [](const auto&) {});
    SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult", [](const auto&) {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    // The process id keeps fuzzers running side by side in separate folders; remove_all clears
    // what an earlier process with the same id left.
    auto dir = std::filesystem::temp_directory_path() / ("fuzz_sdk_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::DataFolder::setRoot(dir.string());
    // Set before initSDK, so that any request made during start-up already fails offline.
    KVSDK::KVHttp::setTransport(std::make_shared<OfflineTransport>());
    KVSDK::KVSdk::registerModules();
    KVSDK::KVSdkManager::setExitHandler([] {});
    g_bridge = new KVSDK::NativeBridge();
    g_bridge->initSDK([](bool) {}, [](const std::string&) {});
    // Ten simulated seconds (200 steps of 1/20 s) for start-up work spread over frames.
    for (int i = 0; i < 200; ++i) engine::Engine::instance().step(1.0 / 20);
    registerReplies();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        SdkBridge::recieveFromSdk(text);
    } else {
        g_bridge->request(text, nullptr);
        // Work still pending after these 0.2 simulated seconds carries over to later inputs that
        // step the engine.
        for (int i = 0; i < 4; ++i) engine::Engine::instance().step(1.0 / 20);
    }
    return 0;
}
