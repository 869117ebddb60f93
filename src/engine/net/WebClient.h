#pragma once
// The web client: requests run on libcurl's multi interface, polled once per frame; each request
// answers its callback exactly once, on the main thread, during a later frame's Completions phase.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/res/FrameHook.h"
#include "engine/res/Texture.h"

namespace engine {

class WebClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    using ImageCallback = std::function<void(std::shared_ptr<Texture>, const std::string& error)>;

    static WebClient& instance();
    ~WebClient();

    // Starts a request; returns its id (> 0). A URL that is not absolute http(s) fails on the next poll.
    int send(HttpRequest request, Callback callback);
    int get(const std::string& url, Callback callback);
    // POST of a raw body with the given headers.
    int postRaw(const std::string& url, std::string body, HttpHeaders headers, Callback callback);
    // POST of form fields, URL-encoded, with "application/x-www-form-urlencoded" unless headers set one.
    int postForm(const std::string& url, const HttpHeaders& fields, HttpHeaders headers, Callback callback);
    // GET of an image, decoded into a texture; a body that is not an image fails.
    int getImage(const std::string& url, ImageCallback callback);

    // Drops a request; its callback is not called.
    void cancel(int id);
    // Moves transfers on and answers the finished ones. Installed as a frame hook by send.
    void poll();
    // Polls until done() is true or maxSeconds of real time passed (tests and tools); true when done.
    bool pollUntil(const std::function<bool()>& done, double maxSeconds);
    size_t inFlight() const;

    double defaultTimeout() const { return defaultTimeout_; }
    void setDefaultTimeout(double seconds) { defaultTimeout_ = seconds > 0 ? seconds : 30; }
    // Largest accepted answer body; a bigger answer fails.
    void setMaxBodyBytes(size_t n) { maxBody_ = n; }

    // Drops every request without answering (tests).
    void reset();

    static bool isAbsoluteUrl(const std::string& url);
    // Percent-encoding of one form or query component (RFC 3986 unreserved characters kept).
    static std::string escape(const std::string& text);
    static std::string encodeForm(const HttpHeaders& fields);

    struct Transfer;

  private:
    WebClient();
    void finish(Transfer& t, HttpResponse response);

    void* multi_ = nullptr;
    int nextId_ = 1;
    std::map<int, std::unique_ptr<Transfer>> transfers_;
    FrameHook hook_;
    double defaultTimeout_ = 30;
    size_t maxBody_ = 64u << 20;
};

}  // namespace engine
