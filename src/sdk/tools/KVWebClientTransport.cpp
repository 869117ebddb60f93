/*
 * Translates SDK requests into engine web requests and tracks their ids until answered.
 */
#include "sdk/tools/KVWebClientTransport.h"

#include <memory>

#include "engine/net/WebClient.h"

namespace KVSDK {

KVWebClientTransport::~KVWebClientTransport() {
    // The response callbacks capture this, so unanswered requests are cancelled before the set
    // goes away.
    for (int id : pending_) engine::WebClient::instance().cancel(id);
}

void KVWebClientTransport::send(const KVHttpRequest& request, Done done) {
    engine::HttpRequest r;
    r.method = request.method;
    r.url = request.url;
    r.headers = request.headers;
    r.body = request.body;
    r.timeoutSeconds = request.timeoutMs / 1000.0;
    // Connecting gets at most 5 seconds: a 20000 ms request gives 20 and 5, a 3000 ms one 3 and 3.
    r.connectTimeoutSeconds = std::min(5.0, r.timeoutSeconds);
    // Shared because the callback is built before send returns the id it must erase.
    auto id = std::make_shared<int>(0);
    *id =
        engine::WebClient::instance().send(std::move(r), [this, id, done](const engine::HttpResponse& resp) {
            pending_.erase(*id);
            if (resp.ok) {
                done(true, resp.body);
            } else {
                done(false, resp.error.empty() ? "request failed" : resp.error);
            }
        });
    pending_.insert(*id);
}

}  // namespace KVSDK
