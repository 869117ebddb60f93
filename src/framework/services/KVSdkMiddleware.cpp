/*
 * Holds the one installed backend and forwards commands and file calls to it. Replies come back
 * from the backend through recieveFromSdk to responeCallBack, which therefore has to be set before
 * init if early replies matter. The backend slot is shared between threads and guarded by a
 * recursive lock, which file calls keep until the backend returns.
 */
#include "framework/services/KVSdkMiddleware.h"

#include <mutex>

#include "framework/services/AndroidBridge.h"

namespace {
std::unique_ptr<KVSDKBridge>& bridgeSlot() {
    static std::unique_ptr<KVSDKBridge> bridge;
    return bridge;
}
// The save record's writer thread calls writeFile while the main thread may read or write other files:
// one file call reaches the backend at a time (backends need not be thread-safe), and the backend is
// not replaced during one. Recursive: a read's callback may read or write again.
std::recursive_mutex& fileLock() {
    static std::recursive_mutex m;
    return m;
}
using FileGuard = std::lock_guard<std::recursive_mutex>;
}  // namespace

KVSdkMiddleware::TextCallback KVSdkMiddleware::responeCallBack;
bool KVSdkMiddleware::isAllowStartGame = false;

void KVSdkMiddleware::setBridge(std::unique_ptr<KVSDKBridge> bridge) {
    FileGuard lock(fileLock());
    bridgeSlot() = std::move(bridge);
}

KVSDKBridge& KVSdkMiddleware::sdkBridge() {
    FileGuard lock(fileLock());
    // The file functions call this with the lock already held, one more reason it has to be
    // recursive. Creation happens under the lock too, so two threads cannot both install a
    // backend.
    if (!bridgeSlot()) bridgeSlot() = std::make_unique<AndroidBridge>();
    return *bridgeSlot();
}

bool KVSdkMiddleware::hasBridge() {
    FileGuard lock(fileLock());
    return bridgeSlot() != nullptr;
}

void KVSdkMiddleware::initKvsdk() { init(); }

bool KVSdkMiddleware::init() {
    // isAllowStartGame stays false until the backend reports its start result. The true returned
    // below does not depend on that result.
    initSDK([](bool allowed) { isAllowStartGame = allowed; });
    return true;
}

void KVSdkMiddleware::initSDK(KVSDKBridge::StartCallback callback) {
    sdkBridge().initSDK(std::move(callback), [](const std::string& text) { recieveFromSdk(text); });
}

void KVSdkMiddleware::request(const std::string& text, TextCallback callback) {
    // Unlike the file calls, the lock is held just while the backend is looked up, so a slow
    // command does not block the save thread's writes.
    sdkBridge().request(text, std::move(callback));
}

void KVSdkMiddleware::readFile(const std::string& name, TextCallback callback) {
    FileGuard lock(fileLock());
    sdkBridge().readFile(name, std::move(callback));
}

void KVSdkMiddleware::readFileChecked(const std::string& name, KVSDKBridge::FileCallback callback) {
    FileGuard lock(fileLock());
    sdkBridge().readFileChecked(name, std::move(callback));
}

bool KVSdkMiddleware::writeFile(const std::string& name, const std::string& text) {
    FileGuard lock(fileLock());
    return sdkBridge().writeFile(name, text);
}

void KVSdkMiddleware::deleteFile(const std::string& name) {
    FileGuard lock(fileLock());
    sdkBridge().deleteFile(name);
}

void KVSdkMiddleware::recieveFromSdk(const std::string& text) {
    if (responeCallBack) responeCallBack(text);
}

void KVSdkMiddleware::respone(TextCallback callback) { responeCallBack = std::move(callback); }

void KVSdkMiddleware::setVersion(TextCallback) {
    request(R"({"cmd":"/c/setVersion","data":{}})", [](const std::string& t) { recieveFromSdk(t); });
}

void KVSdkMiddleware::reset() {
    {
        FileGuard lock(fileLock());
        bridgeSlot().reset();
    }
    responeCallBack = nullptr;
    isAllowStartGame = false;
}
