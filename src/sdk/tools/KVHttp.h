#pragma once
// The SDK's HTTP client: GET of an address or of a base with query pairs, form POST, and the
// scrambled POST of statistics batches. Each request calls back once on the main thread with
// (true, body) or (false, error text).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/tools/KVHttpTransport.h"

namespace KVSDK {

class KVHttp {
  public:
    static inline const std::string TAG = "Tools/KVHttp";
    using Callback = std::function<void(bool, const std::string&)>;
    using Query = std::vector<std::pair<std::string, std::string>>;

    static KVHttp* Inst;
    static void Init();
    static void Shutdown();
    // Replaces the transport (tests); none restores the default.
    static void setTransport(std::shared_ptr<KVHttpTransport> transport);
    static void setTimeoutMs(int ms);

    void GetRequest(const std::string& url, Callback callback);
    void GetRequest(const std::string& baseUrl, const Query& dic, Callback callback);
    void PostRequest(const std::string& url, const std::string& formFields, Callback callback);
    void PostEncryption(const std::string& url, const std::string& content, Callback callback);

    static std::string buildUrl(const std::string& baseUrl, const Query& dic);
    static std::string percentEncode(const std::string& value);
    // Scrambles (and, applied again, restores) a body: every byte XOR one key derived from the length.
    static std::string scramble(const std::string& bytes);
    static unsigned char scrambleKey(size_t length);

  private:
    void send(KVHttpRequest req, const std::string& errorTag, Callback callback);
    std::shared_ptr<KVHttpTransport> transport_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace KVSDK
