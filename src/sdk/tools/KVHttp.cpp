/*
 * The public request methods fill a KVHttpRequest and pass it to send(), which adds the time-out,
 * wraps the callback and hands it to the transport. Init() must have created Inst before requests
 * can be made through it. A transport set earlier is remembered and picked up by Init().
 */
#include "sdk/tools/KVHttp.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/net/WebClient.h"
#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVWebClientTransport.h"

namespace KVSDK {

KVHttp* KVHttp::Inst = nullptr;

namespace {
std::shared_ptr<KVHttpTransport>& overrideTransport() {
    static std::shared_ptr<KVHttpTransport> t;
    return t;
}
int timeoutMs = 10000;
}  // namespace

void KVHttp::Init() {
    if (Inst) {
        KVLog::logInfo(TAG, "KVHttp 已初始化");
        return;
    }
    Inst = new KVHttp();
    Inst->transport_ = overrideTransport() ? overrideTransport() : std::make_shared<KVWebClientTransport>();
    KVLog::logInfo(TAG, "KVHttp 初始化完成");
}

void KVHttp::Shutdown() {
    if (!Inst) return;
    *Inst->alive_ = false;  // completions still queued on the engine are dropped
    delete Inst;
    Inst = nullptr;
}

void KVHttp::setTransport(std::shared_ptr<KVHttpTransport> transport) {
    overrideTransport() = std::move(transport);
    if (Inst)
        Inst->transport_ =
            overrideTransport() ? overrideTransport() : std::make_shared<KVWebClientTransport>();
}

// Zero or a negative value restores 10000 ms; requests already sent keep their time-out.
void KVHttp::setTimeoutMs(int ms) { timeoutMs = ms > 0 ? ms : 10000; }

// Pairs are joined as given, without encoding: base "B" with (x, 1) and (y, 2) gives "B?x=1&y=2".
// Values with reserved characters need percentEncode first.
std::string KVHttp::buildUrl(const std::string& baseUrl, const Query& dic) {
    std::string url = baseUrl;
    if (dic.empty()) return url;
    url += "?";
    for (size_t i = 0; i < dic.size(); ++i) {
        if (i) url += "&";
        url += dic[i].first + "=" + dic[i].second;
    }
    return url;
}

std::string KVHttp::percentEncode(const std::string& value) { return engine::WebClient::escape(value); }

unsigned char KVHttp::scrambleKey(size_t length) {
    unsigned char key = static_cast<unsigned char>((length * 131 + 89) & 0xFF);
    // Length 5 gives 744 & 0xFF = 232. Length 13 gives 1792 & 0xFF = 0, and XOR with 0 would
    // change nothing, so 0x5A takes its place.
    return key == 0 ? 0x5A : key;
}

std::string KVHttp::scramble(const std::string& bytes) {
    unsigned char key = scrambleKey(bytes.size());
    std::string out = bytes;
    // XOR keeps the length, so a second pass derives the same key and restores the bytes.
    for (auto& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    return out;
}

void KVHttp::send(KVHttpRequest req, const std::string& errorTag, Callback callback) {
    req.timeoutMs = timeoutMs;
    // The completion holds no reference to the client itself: after Shutdown() the flag is false
    // or gone, and the callback is not run.
    std::weak_ptr<bool> alive = alive_;
    auto done = [alive, errorTag, callback](bool ok, const std::string& text) {
        auto a = alive.lock();
        if (!a || !*a) return;
        // The tag goes into the log line only; the callback gets the bare error text.
        if (!ok) KVLog::logError(TAG, errorTag + text);
        if (callback) callback(ok, text);
    };
    bool absolute = req.url.rfind("http://", 0) == 0 || req.url.rfind("https://", 0) == 0;
    if (!absolute) {
        // Posted instead of called directly, so the caller's callback does not run inside its own
        // request call.
        engine::Engine::instance().post([done, url = req.url] { done(false, "invalid url: " + url); });
        return;
    }
    transport_->send(req, done);
}

void KVHttp::GetRequest(const std::string& url, Callback callback) {
    KVHttpRequest req;
    req.url = url;
    send(std::move(req), "_GetRequest Error:", std::move(callback));
}

void KVHttp::GetRequest(const std::string& baseUrl, const Query& dic, Callback callback) {
    GetRequest(buildUrl(baseUrl, dic), std::move(callback));
}

void KVHttp::PostRequest(const std::string& url, const std::string& formFields, Callback callback) {
    KVHttpRequest req;
    req.method = "POST";
    req.url = url;
    req.body = formFields;
    req.headers = {{"content-type", "application/x-www-form-urlencoded;charset=utf-8"}};
    send(std::move(req), "_PostRequest1 Error:", std::move(callback));
}

void KVHttp::PostEncryption(const std::string& url, const std::string& content, Callback callback) {
    KVHttpRequest req;
    req.method = "POST";
    req.url = url;
    req.body = scramble(content);
    req.headers = {{"Content-Type", "application/octet-stream"}, {"isEncrypt", "1"}};
    send(std::move(req), "_PostEncryption Error:", std::move(callback));
}

}  // namespace KVSDK
