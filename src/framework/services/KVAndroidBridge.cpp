/*
 * Passes texts between the game and a host class found by name. Init stores the reply callback and
 * creates the single receiver, which looks up the host class, registers for replies and then tells
 * the host where to send them. sendToSdk carries texts out; hostToGame brings replies back to the
 * callback. Until Init has found the class, sendToSdk drops its text.
 */
#include "framework/services/KVAndroidBridge.h"

#include "engine/core/Log.h"
#include "engine/host/HostInterop.h"

bool KVAndroidBridge::bInited = false;
KVAndroidBridge* KVAndroidBridge::Inst = nullptr;
KVAndroidBridge::TextCallback KVAndroidBridge::responeCallback;

namespace {
const char* HOST_CLASS = "com.korvane.common.KVHostBridge";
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
    auto& host = engine::HostInterop::current();
    hostBridge() = host.hasClass(HOST_CLASS);
    engine::HostInterop::setReceiver("KVAndroidBridge", "hostToGame", [](const std::string& text) {
        if (Inst) Inst->hostToGame(text);
    });
    // Comes after the receiver is registered, so a host that replies at once already finds it.
    if (hostBridge()) host.callStatic(HOST_CLASS, "setReceiver", {"KVAndroidBridge", "hostToGame"});
    engine::Log::info("KVAndroidBridge android inited.");
}

void KVAndroidBridge::sendToSdk(const std::string& text) {
    if (!hostBridge()) return;  // no host: dropped
    engine::HostInterop::current().callStatic(HOST_CLASS, "receiveFromGame", {text});
}

void KVAndroidBridge::hostToGame(const std::string& text) {
    if (responeCallback) responeCallback(text);
}

void KVAndroidBridge::reset() {
    if (bInited) engine::HostInterop::removeReceiver("KVAndroidBridge", "hostToGame");
    bInited = false;
    // The registered lambda tests this pointer before it forwards a reply.
    Inst = nullptr;
    responeCallback = nullptr;
    hostBridge() = false;
}
