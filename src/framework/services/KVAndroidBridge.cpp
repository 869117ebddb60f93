#include "framework/services/KVAndroidBridge.h"

#include "engine/core/Log.h"

bool KVAndroidBridge::bInited = false;
KVAndroidBridge* KVAndroidBridge::Inst = nullptr;
KVAndroidBridge::TextCallback KVAndroidBridge::responeCallback;

namespace {
bool& hostBridge() {
    static bool opened = false;
    return opened;
}
}  // namespace

void KVAndroidBridge::Init(TextCallback replyCallback) {
    if (bInited) return;
    bInited = true;
    responeCallback = std::move(replyCallback);
    static KVAndroidBridge receiver;
    Inst = &receiver;
    Inst->create();
}

void KVAndroidBridge::create() {
    if (hostBridge()) engine::Log::error("KVAndroidBridge duplicate create hostBridge.");
    // HOST-INTEROP: open the host class and register "KVAndroidBridge"/"hostToGame" once the
    // engine's host interface is in.
    hostBridge() = false;
    engine::Log::info("KVAndroidBridge android inited.");
}

void KVAndroidBridge::sendToSdk(const std::string& text) {
    if (!hostBridge()) return;  // no host: dropped
}

void KVAndroidBridge::hostToGame(const std::string& text) {
    if (responeCallback) responeCallback(text);
}

void KVAndroidBridge::reset() {
    bInited = false;
    Inst = nullptr;
    responeCallback = nullptr;
    hostBridge() = false;
}
