#include "framework/services/KVSdkMiddleware.h"

#include "framework/services/AndroidBridge.h"

namespace {
std::unique_ptr<KVSDKBridge>& bridgeSlot() {
    static std::unique_ptr<KVSDKBridge> bridge;
    return bridge;
}
}  // namespace

KVSdkMiddleware::TextCallback KVSdkMiddleware::responeCallBack;
bool KVSdkMiddleware::isAllowStartGame = false;

void KVSdkMiddleware::setBridge(std::unique_ptr<KVSDKBridge> bridge) { bridgeSlot() = std::move(bridge); }

KVSDKBridge& KVSdkMiddleware::sdkBridge() {
    if (!bridgeSlot()) bridgeSlot() = std::make_unique<AndroidBridge>();
    return *bridgeSlot();
}

bool KVSdkMiddleware::hasBridge() { return bridgeSlot() != nullptr; }

void KVSdkMiddleware::initKvsdk() { init(); }

bool KVSdkMiddleware::init() {
    initSDK([](bool allowed) { isAllowStartGame = allowed; });
    return true;
}

void KVSdkMiddleware::initSDK(KVSDKBridge::StartCallback callback) {
    sdkBridge().initSDK(std::move(callback), [](const std::string& text) { recieveFromSdk(text); });
}

void KVSdkMiddleware::request(const std::string& text, TextCallback callback) {
    sdkBridge().request(text, std::move(callback));
}

void KVSdkMiddleware::readFile(const std::string& name, TextCallback callback) {
    sdkBridge().readFile(name, std::move(callback));
}

void KVSdkMiddleware::readFileChecked(const std::string& name, KVSDKBridge::FileCallback callback) {
    sdkBridge().readFileChecked(name, std::move(callback));
}

bool KVSdkMiddleware::writeFile(const std::string& name, const std::string& text) {
    return sdkBridge().writeFile(name, text);
}

void KVSdkMiddleware::deleteFile(const std::string& name) { sdkBridge().deleteFile(name); }

void KVSdkMiddleware::recieveFromSdk(const std::string& text) {
    if (responeCallBack) responeCallBack(text);
}

void KVSdkMiddleware::respone(TextCallback callback) { responeCallBack = std::move(callback); }

void KVSdkMiddleware::setVersion(TextCallback) {
    request(R"({"cmd":"/c/setVersion","data":{}})", [](const std::string& t) { recieveFromSdk(t); });
}

void KVSdkMiddleware::reset() {
    bridgeSlot().reset();
    responeCallBack = nullptr;
    isAllowStartGame = false;
}
