#pragma once
// What the SDK's HTTP client needs of a web client: send one request, answer once on the main thread
// with (true, body) or (false, error text). Every request has a time-out.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace KVSDK {

struct KVHttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int timeoutMs = 10000;
};

class KVHttpTransport {
  public:
    using Done = std::function<void(bool ok, const std::string& text)>;
    virtual ~KVHttpTransport() = default;
    virtual void send(const KVHttpRequest& request, Done done) = 0;
};

}  // namespace KVSDK
