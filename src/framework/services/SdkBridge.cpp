/*
 * Wraps commands as JSON texts for KVSdkMiddleware and routes replies by their "cmd" to a typed
 * parser, which builds the record and calls its handler. init connects the reply path before it
 * starts the backend. Handlers live in one shared map, so a reply that comes before its
 * registerCmd is logged and dropped.
 */
#include "framework/services/SdkBridge.h"

#include "framework/services/KVSdkMiddleware.h"

using engine::Log;

SdkBridge* SdkBridge::Inst = nullptr;

std::string SdkBridge::shortened(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t cut = limit;
    // Never split a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // With limit 200 and a character filling bytes 199 to 201, cut steps back from 200 to 199 and
    // the whole character is left out.
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::map<std::string, std::unique_ptr<SdkBridge::ParserBase>>& SdkBridge::callbacks() {
    static std::map<std::string, std::unique_ptr<ParserBase>> map;
    return map;
}

void SdkBridge::init() {
    if (Inst) return;
    static SdkBridge bridge;
    Inst = &bridge;
    KVSdkMiddleware::responeCallBack = [](const std::string& text) { recieveFromSdk(text); };
    KVSdkMiddleware::initKvsdk();
}

bool SdkBridge::isAllowStartGame() { return KVSdkMiddleware::isAllowStartGame; }

void SdkBridge::sendToSdk(const std::string& cmd, const Json& data) {
    Json msg = Json::object();
    msg["cmd"] = cmd;
    msg["data"] = data;
    // No callback is passed, because answers arrive as separate messages through recieveFromSdk.
    KVSdkMiddleware::request(msg.dump(), nullptr);
}

void SdkBridge::recieveFromSdk(const std::string& text) {
    Json msg;
    try {
        msg = Json::parse(text);
    } catch (const std::exception& e) {
        Log::error("解析sdk消息失败:" + shortened(e.what()));
        Log::error(shortened(text));
        return;
    }
    if (!msg.is_object() || !msg.contains("cmd") || !msg["cmd"].is_string()) {
        Log::error("SDKBridge.recieveFromSdk:消息没有cmd字段.");
        return;
    }
    if (!msg.contains("data") || msg["data"].is_null()) {
        Log::error("SDKBridge.recieveFromSdk:消息没有data字段.");
        return;
    }
    std::string cmd = msg["cmd"].get<std::string>();
    auto it = callbacks().find(cmd);
    if (it == callbacks().end()) {
        Log::warn("SDKBridge.recieveFromSdk can't find callback with cmd: " + cmd);
        return;
    }
    try {
        // The parser takes text, so data is dumped and parsed again. CallbackParser rethrows a
        // failed conversion; that and a handler's own exception end here instead of reaching the
        // backend that delivered the reply.
        it->second->parse(msg["data"].dump());
    } catch (const std::exception& e) {
        Log::error("执行cmd:[" + cmd + "]异常");
        Log::error(e.what());
    } catch (...) {
        Log::error("执行cmd:[" + cmd + "]异常");
    }
}

void SdkBridge::reset() {
    callbacks().clear();
    Inst = nullptr;
}
