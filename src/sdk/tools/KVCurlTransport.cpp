/*
 * Each send() starts a thread that runs one blocking libcurl request and posts the outcome to the
 * engine. Worker entries are kept in a list under mutex_, and send() first joins those already
 * finished, so threads are collected as new requests arrive.
 */
#include "sdk/tools/KVCurlTransport.h"

#include <curl/curl.h>

#include <atomic>

#include "engine/core/Engine.h"

namespace KVSDK {
namespace {
// libcurl may call this several times per response; returning less than it was given would abort
// the transfer.
size_t collect(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}
void perform(const KVHttpRequest& req, bool& ok, std::string& text) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        ok = false, text = "curl init failed";
        return;
    }
    std::string body;
    curl_slist* headers = nullptr;
    for (auto& [k, v] : req.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    // Keeps libcurl from using signals for time-outs, which do not suit worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutMs));
    // Connecting gets at most 5 seconds of the total: 10000 ms gives 5000, while 3000 ms stays
    // 3000.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(req.timeoutMs, 5000)));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (req.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps only this pointer, so req must outlive the transfer. The explicit size
        // lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(req.body.size()));
    }
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK) {
        ok = false, text = curl_easy_strerror(rc);
    } else if (status >= 400) {
        // An error status replaces the body: 404 gives the text "HTTP/1.1 404".
        ok = false, text = "HTTP/1.1 " + std::to_string(status);
    } else {
        ok = true, text = std::move(body);
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}
}  // namespace

KVCurlTransport::KVCurlTransport() {
    static std::once_flag once;
    // The global set-up must come before the first worker and runs once, however many transports
    // are created.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

KVCurlTransport::~KVCurlTransport() { reap(true); }

void KVCurlTransport::reap(bool all) {
    std::list<Worker> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (all || *it->finished) {
                // The iterator moves on before its node is spliced away, so the loop continues in
                // workers_.
                done.splice(done.end(), workers_, it++);
            } else {
                ++it;
            }
        }
    }
    // Joining can block, so it happens after mutex_ is released.
    for (auto& w : done) w.thread.join();
}

void KVCurlTransport::send(const KVHttpRequest& request, Done done) {
    reap(false);
    auto finished = std::make_shared<bool>(false);
    // The request is captured by copy, since the caller's object may be gone before the thread
    // reads it.
    std::thread t([request, done = std::move(done), finished] {
        bool ok = false;
        std::string text;
        perform(request, ok, text);
        engine::Engine::instance().post([done, ok, text] { done(ok, text); });
        std::atomic_thread_fence(std::memory_order_release);
        *finished = true;
    });
    std::lock_guard<std::mutex> lock(mutex_);
    workers_.push_back(Worker{std::move(t), finished});
}

}  // namespace KVSDK
