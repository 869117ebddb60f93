/*
 * Sends text requests and image downloads through engine::WebClient and hands the replies to
 * callbacks tied to an optional owner. Text requests share sendText, which reports success or
 * failure in one callback. Image requests look in a static cache first, then join the waiter list
 * of a running download, and only otherwise start one; onLoadFinish then answers the whole list.
 * Init must have created the component before Inst() can return it.
 */
#include "framework/assets/KVWebRequest.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {
// Runs only while the owner (when one is given) lives.
template <typename Fn>
auto ownedBy(Fn fn, const engine::Object* owner) {
    // A missing owner and a destroyed one both give a token that cannot be locked, so the separate
    // flag tells "no owner, always run" from "owner gone, skip".
    std::weak_ptr<char> token = owner ? owner->aliveToken() : std::weak_ptr<char>();
    bool owned = owner != nullptr;
    return [fn = std::move(fn), token, owned](auto&&... args) {
        auto t = token.lock();
        if (owned && !(t && *t)) return;
        if (fn) fn(std::forward<decltype(args)>(args)...);
    };
}
}  // namespace

KVWebRequest::KVWebRequest() {
    s_Inst.reset(this);
    engine::Log::info("KVWebRequest 初始化完成");
}

void KVWebRequest::Init() {
    // Makes repeated calls harmless: a living instance is kept and no second component is added.
    if (Inst()) {
        engine::Log::info("KVWebRequest 已初始化");
        return;
    }
    auto& scene = engine::Scene::instance();
    engine::SceneObject* main = scene.find("Main", true);
    if (!main) {
        main = scene.createObject("Main");
        engine::Log::info("KVWebRequest 创建Main");
    }
    // The constructor registers the new component in s_Inst, so Inst() works as soon as this
    // returns.
    main->addComponent<KVWebRequest>();
}

void KVWebRequest::sendText(const std::string& url, const std::string& logPrefix, bool post,
                            const std::string& body, TextCallback callback, const engine::Object* owner) {
    auto cb = ownedBy(std::move(callback), owner);
    engine::WeakRef<KVWebRequest> self(this);
    auto onDone = [cb, logPrefix, self](const engine::HttpResponse& r) {
        // A reply that arrives after the component is destroyed is dropped, so the callback hears
        // neither success nor failure.
        if (!self) return;
        if (r.ok) {
            cb(true, r.body);
        } else {
            engine::Log::error(logPrefix + r.error);
            cb(false, r.error);
        }
    };
    auto& web = engine::WebClient::instance();
    if (post) {
        web.postRaw(url, body, {{"content-type", FORM_CONTENT_TYPE}}, onDone);
    } else {
        web.get(url, onDone);
    }
}

void KVWebRequest::GetRequest(const std::string& url, TextCallback callback, const engine::Object* owner) {
    sendText(url, "_GetRequest Error:", false, "", std::move(callback), owner);
}

void KVWebRequest::PostRequest(const std::string& url, const std::string& formFields, TextCallback callback,
                               const engine::Object* owner) {
    sendText(url, "_PostRequest1 Error:", true, formFields, std::move(callback), owner);
}

void KVWebRequest::PostRequest(const std::string& url, const engine::HttpHeaders& formFields,
                               TextCallback callback, const engine::Object* owner) {
    // The fields are URL-encoded, so the body matches the form content type.
    sendText(url, "_PostRequest2 Error:", true, engine::WebClient::encodeForm(formFields),
             std::move(callback), owner);
}

void KVWebRequest::GetImageRequest(const std::string& url, ImageCallback callback, bool isCache,
                                   const engine::Object* owner) {
    // Wrapped before the lookups, so the owner check also covers cached answers and waiters that
    // join later.
    ImageCallback cb = ownedBy(std::move(callback), owner);
    // A hit answers before this call returns, and does so even when isCache is false.
    if (auto it = texture2dCache.find(url); it != texture2dCache.end()) {
        cb(it->second);
        return;
    }
    // Joining a running download ignores this call's isCache; the flag of the request that started
    // it decides.
    if (auto it = texture2dCallbacks.find(url); it != texture2dCallbacks.end()) {
        it->second.push_back(std::move(cb));
        return;
    }
    texture2dCallbacks[url].push_back(std::move(cb));
    _GetImageRequest(url, isCache);
}

void KVWebRequest::_GetImageRequest(const std::string& url, bool isCache) {
    // A URL that is not absolute fails on the next frame like any other error, freeing its waiters.
    engine::WebClient::instance().getImage(
        url, [url, isCache](std::shared_ptr<engine::Texture> tex, const std::string& error) {
            if (!error.empty()) {
                engine::Log::error("_GetRequest Error:" + error);
                onLoadFinish(url, nullptr);
                return;
            }
            // Stored before the waiters run, so a waiter that asks for the same URL again gets the
            // cached texture.
            if (isCache && tex) texture2dCache[url] = tex;
            onLoadFinish(url, tex);
        });
}

void KVWebRequest::onLoadFinish(const std::string& url, std::shared_ptr<engine::Texture> texture) {
    auto it = texture2dCallbacks.find(url);
    if (it == texture2dCallbacks.end()) return;
    // The list is taken out and erased first, because a waiter may request the same URL and would
    // otherwise change the vector being walked.
    std::vector<ImageCallback> waiters = std::move(it->second);
    texture2dCallbacks.erase(it);
    for (const auto& w : waiters) {
        try {
            if (w) w(texture);
        } catch (const std::exception&) {
            // Image waiters are isolated from each other.
        }
    }
}

std::shared_ptr<engine::Texture> KVWebRequest::GetFromCache(const std::string& url) {
    auto it = texture2dCache.find(url);
    return it == texture2dCache.end() ? nullptr : it->second;
}

void KVWebRequest::ClearCache(const std::string& url) {
    auto it = texture2dCache.find(url);
    if (it == texture2dCache.end()) return;
    // Marks the shared texture itself, so code still holding the pointer is affected too, not just
    // the cache.
    it->second->markDestroyed();
    texture2dCache.erase(it);
}

void KVWebRequest::reset() {
    // Dropped waiters are not called; a download still running later finds no list and
    // onLoadFinish returns.
    texture2dCache.clear();
    texture2dCallbacks.clear();
}
