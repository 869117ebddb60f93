#pragma once
// The game's small HTTP client on the persistent object "Main": GET and form POSTs answering
// (success, text), and image downloads answering a texture, one download per URL at a time, with an
// optional texture cache. Callbacks run on the main thread; one given an owner is skipped once the
// owner is destroyed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/res/Texture.h"
#include "engine/scene/Component.h"

class KVWebRequest : public engine::Component {
  public:
    using TextCallback = std::function<void(bool success, const std::string& text)>;
    using ImageCallback = std::function<void(std::shared_ptr<engine::Texture>)>;

    static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded;charset=utf-8";

    KVWebRequest();
    static KVWebRequest* Inst() { return s_Inst.get(); }
    // Makes sure the component exists on the object "Main" (created when missing).
    static void Init();

    void GetRequest(const std::string& url, TextCallback callback, const engine::Object* owner = nullptr);
    // POST of form text given as it is sent.
    void PostRequest(const std::string& url, const std::string& formFields, TextCallback callback,
                     const engine::Object* owner = nullptr);
    // POST of form fields, URL-encoded.
    void PostRequest(const std::string& url, const engine::HttpHeaders& formFields, TextCallback callback,
                     const engine::Object* owner = nullptr);
    void GetImageRequest(const std::string& url, ImageCallback callback, bool isCache,
                         const engine::Object* owner = nullptr);

    std::shared_ptr<engine::Texture> GetFromCache(const std::string& url);
    void ClearCache(const std::string& url);

    static inline std::map<std::string, std::shared_ptr<engine::Texture>> texture2dCache;
    static inline std::map<std::string, std::vector<ImageCallback>> texture2dCallbacks;

    // Forgets the cache and the waiters (tests).
    static void reset();

  private:
    void _GetImageRequest(const std::string& url, bool isCache);
    static void onLoadFinish(const std::string& url, std::shared_ptr<engine::Texture> texture);
    void sendText(const std::string& url, const std::string& logPrefix, bool post, const std::string& body,
                  TextCallback callback, const engine::Object* owner);

    static inline engine::WeakRef<KVWebRequest> s_Inst;
};
