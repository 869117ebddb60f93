/*
 * Runs HTTP transfers on one libcurl multi handle without blocking the caller. send stores a
 * Transfer under a new id and hands its easy handle to curl; poll, hooked into the Completions
 * phase, drives the transfers, while onBody and onHeader fill in the responses. Finished requests
 * and those that could not start both leave through finish, which removes the record and then runs
 * the callback. These methods share the transfer map without a lock, so calls belong on the thread
 * that polls.
 */
#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/Log.h"

namespace engine {

std::string HttpResponse::header(const std::string& name) const {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    std::string want = lower(name);
    for (const auto& [k, v] : headers) {
        if (lower(k) == want) return v;
    }
    return "";
}

// curl keeps raw pointers to this record, its error buffer and its request body, so it lives on
// the heap at a fixed address until cancel has cleaned up the easy handle.
struct WebClient::Transfer {
    int id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    Callback callback;
    HttpResponse response;
    std::string statusLine;
    bool tooLarge = false;
    size_t maxBody = 0;
    std::string earlyError;  // set when the request could not be started
    char errorBuffer[CURL_ERROR_SIZE] = {0};
};

namespace {

// The limit is tested before appending, so the body never exceeds maxBody: with a limit of 10 and
// 8 bytes held, a chunk of 4 stops the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebClient::Transfer*>(user);
    size_t n = size * count;
    if (t->response.body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

// Called once per header line; the data is not null-terminated. The blank line that ends the
// headers matches neither branch. Returning anything but n would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebClient::Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line starts the headers of a new answer (after a redirect or 100-continue).
        t->statusLine = line;
        t->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        // Strips leading blanks, so "Content-Type: text/html" gives "text/html". A value of blanks
        // only becomes empty, as npos erases everything.
        value.erase(0, value.find_first_not_of(" \t"));
        t->response.headers.emplace_back(line.substr(0, colon), value);
    }
    return n;
}

// Adding 0.5 rounds to the nearest millisecond: 0.0126 s gives 12.6 + 0.5 = 13.1, cut to 13.
long toMillis(double seconds) { return static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

WebClient& WebClient::instance() {
    static WebClient client;
    return client;
}

WebClient::WebClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

// reset comes first because easy handles have to leave the multi handle before it is cleaned up.
WebClient::~WebClient() {
    reset();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool WebClient::isAbsoluteUrl(const std::string& url) {
    auto lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string rest;
    if (lower.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else if (lower.rfind("https://", 0) == 0) {
        rest = url.substr(8);
    } else {
        return false;
    }
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// Works byte by byte: a space (0x20) becomes "%20", and a multi-byte UTF-8 character gives one
// escape per byte. The unsigned type keeps the table index within 0 to 15.
std::string WebClient::escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Keeps the order and duplicates of the fields: (a, 1), (b, x y) gives "a=1&b=x%20y".
std::string WebClient::encodeForm(const HttpHeaders& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += escape(k) + "=" + escape(v);
    }
    return out;
}

// Returns an id in every case. Problems found here are stored in earlyError and answered by the
// next poll, so the callback never runs inside send and the caller has the id first.
int WebClient::send(HttpRequest request, Callback callback) {
    hook_.install(FramePhase::Completions, [this] { poll(); });
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->callback = std::move(callback);
    t->maxBody = maxBody_;
    if (request.timeoutSeconds <= 0) request.timeoutSeconds = defaultTimeout_;
    t->request = std::move(request);
    int id = t->id;
    Transfer& tr = *t;
    transfers_[id] = std::move(t);

    // Refers to the stored request, not the moved-from parameter, because curl reads the body from
    // here for as long as the transfer runs.
    const HttpRequest& r = tr.request;
    if (!isAbsoluteUrl(r.url)) {
        tr.earlyError = "Invalid URL: " + r.url;
        return id;
    }
    if (r.method != "GET" && r.method != "POST") {
        tr.earlyError = "Unsupported method: " + r.method;
        return id;
    }
    CURL* e = curl_easy_init();
    if (!e) {
        tr.earlyError = "Cannot create request";
        return id;
    }
    tr.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &tr);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(r.timeoutSeconds));
    // With a total of 5 s the default connect limit of 10 s shrinks to 5 s; with 30 s it stays 10
    // s.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     toMillis(std::min(r.connectTimeoutSeconds, r.timeoutSeconds)));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two schemes, so an answer cannot lead to a file or another
    // protocol.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, tr.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &tr);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &tr);
    if (r.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes; curl would otherwise measure it with
        // strlen. POSTFIELDS does not copy the data.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    }
    // No "Expect: 100-continue" round trip; callers' headers come last and win.
    tr.headerList = curl_slist_append(tr.headerList, "Expect:");
    for (const auto& [k, v] : r.headers) {
        // A line break would start another header line, and a colon in the name would move the
        // split between name and value. The handle and list made so far are freed when poll
        // finishes this record.
        if (k.find_first_of("\r\n:") != std::string::npos || v.find_first_of("\r\n") != std::string::npos) {
            tr.earlyError = "Invalid header: " + k;
            return id;
        }
        tr.headerList = curl_slist_append(tr.headerList, (k + ": " + v).c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, tr.headerList);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        tr.earlyError = "Cannot start request";
    }
    return id;
}

int WebClient::get(const std::string& url, Callback callback) {
    HttpRequest r;
    r.url = url;
    return send(std::move(r), std::move(callback));
}

int WebClient::postRaw(const std::string& url, std::string body, HttpHeaders headers, Callback callback) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return send(std::move(r), std::move(callback));
}

int WebClient::postForm(const std::string& url, const HttpHeaders& fields, HttpHeaders headers,
                        Callback callback) {
    // Header names are case-insensitive, so a caller's "content-type" also keeps the default from
    // being added.
    bool hasType = std::any_of(headers.begin(), headers.end(), [](const auto& h) {
        std::string k = h.first;
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
        return k == "content-type";
    });
    if (!hasType) headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return postRaw(url, encodeForm(fields), std::move(headers), std::move(callback));
}

// The image callback gets either a texture and an empty error, or null with the cause: the
// request's error, or the decoder's when the download succeeded.
int WebClient::getImage(const std::string& url, ImageCallback callback) {
    return get(url, [cb = std::move(callback)](const HttpResponse& r) {
        if (!cb) return;
        if (!r.ok) {
            cb(nullptr, r.error);
            return;
        }
        std::string why;
        auto tex = Texture::decode(r.body, &why);
        cb(tex, tex ? std::string() : why);
    });
}

// Drops a request without calling its callback; an unknown or finished id is ignored. finish and
// reset use it to free records too.
void WebClient::cancel(int id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    if (t.easy) {
        // The order matters: the handle leaves the multi handle, then is cleaned up, and only then
        // are the header list and the record it points to freed.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
    }
    curl_slist_free_all(t.headerList);
    transfers_.erase(it);
}

void WebClient::finish(Transfer& t, HttpResponse response) {
    // The record is dropped before the callback runs, so a callback may start or cancel requests.
    Callback cb = std::move(t.callback);
    // Destroys t, so nothing below may touch it; the callback and the response were moved out
    // beforehand.
    cancel(t.id);
    if (!cb) return;
    // A callback's exception is logged here so that poll can go on with the remaining requests.
    try {
        cb(response);
    } catch (const std::exception& e) {
        Log::error(str("web request callback threw: ", e.what()));
    }
}

void WebClient::poll() {
    // Requests that could not start answer now, after the call that made them has returned.
    std::vector<int> early;
    // Only ids are gathered here, since finish erases from the map and would invalidate this
    // loop's iterator.
    for (auto& [id, t] : transfers_) {
        if (!t->earlyError.empty()) early.push_back(id);
    }
    for (int id : early) {
        auto it = transfers_.find(id);
        // The callback of an earlier request may have cancelled this one.
        if (it == transfers_.end()) continue;
        HttpResponse r;
        r.error = it->second->earlyError;
        finish(*it->second, std::move(r));
    }
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    // Collect first: a callback may start or cancel other transfers.
    std::vector<std::pair<void*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        // The message belongs to curl and becomes invalid once its handle is removed, so handle
        // and result are copied out.
        if (msg->msg == CURLMSG_DONE) done.emplace_back(msg->easy_handle, msg->data.result);
    }
    for (auto [easy, code] : done) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [easy = easy](const auto& kv) { return kv.second->easy == easy; });
        if (it == transfers_.end()) continue;
        Transfer* t = it->second.get();
        // Moved out now because finish destroys the transfer before it passes the response on.
        HttpResponse r = std::move(t->response);
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Tested before the curl code: stopping in onBody also makes curl report a write error,
        // which would hide the real cause.
        if (t->tooLarge) {
            r.error = "Response too large";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = "Request timeout";
        } else if (code != CURLE_OK) {
            r.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(code);
        } else if (r.status < 200 || r.status >= 300) {
            // curl counts a 404 as a completed transfer, so the status decides here. The error is
            // the server's own status line, or for instance "HTTP/1.1 404" if none was stored.
            r.error = !t->statusLine.empty() ? t->statusLine : str("HTTP/1.1 ", r.status);
        }
        r.ok = r.error.empty();
        finish(*t, std::move(r));
    }
}

// Drives transfers outside the frame loop. done is tested before the time, so a condition that
// already holds returns true even with a limit of 0. Each wait for network activity lasts at most
// 20 ms, so the limit is checked regularly.
bool WebClient::pollUntil(const std::function<bool()>& done, double maxSeconds) {
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
        double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (spent >= maxSeconds) return false;
        if (!transfers_.empty()) {
            int fds = 0;
            curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 20, &fds);
        }
        poll();
    }
    return true;
}

size_t WebClient::inFlight() const { return transfers_.size(); }

// Drops all requests without calling their callbacks and restores the defaults: 30 s and 64 << 20
// = 67108864 bytes. begin is fetched anew each round because cancel erases the entry.
void WebClient::reset() {
    while (!transfers_.empty()) cancel(transfers_.begin()->first);
    hook_.remove();
    defaultTimeout_ = 30;
    maxBody_ = 64u << 20;
}

}  // namespace engine
