/*
 * Checks the HTTP client against servers on the loopback address. Requests are started on the main
 * thread, and their callbacks run while the test polls the client or steps the engine, never
 * inside the starting call. Most tests go through run(), which drives one request and checks that
 * it answers exactly once. The server handlers run on another thread and write to locals of the
 * test, which are read only after the answer has arrived.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/WebClient.h"
#include "engine/res/ImageFixture.h"
#include "support/LoopbackPort.h"

using namespace engine;

namespace {

class WebClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Engine and client are shared instances, so hooks and requests of an earlier test must
        // not reach this one.
        Engine::instance().reset();
        WebClient::instance().reset();
    }
    void TearDown() override { WebClient::instance().reset(); }

    // Runs one request to its answer; the answer must come exactly once.
    HttpResponse run(const std::function<int(WebClient::Callback)>& start) {
        // The callback refers to these locals, so it must not fire after run() has returned.
        int calls = 0;
        HttpResponse got;
        start([&](const HttpResponse& r) {
            ++calls;
            got = r;
        });
        EXPECT_TRUE(WebClient::instance().pollUntil([&] { return calls > 0; }, 10));
        // The condition is never true, so this polls for a further 0.05 s and gives a wrong second
        // answer time to show up.
        WebClient::instance().pollUntil([] { return false; }, 0.05);
        EXPECT_EQ(calls, 1);
        return got;
    }
};

}  // namespace

TEST_F(WebClientTest, GetAnswersBodyAndErrorStatusAnswersFailure) {
    LoopbackServer srv;
    srv.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello 你好", "text/plain");
    });
    srv.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    ASSERT_TRUE(srv.start());
    auto& wc = WebClient::instance();
    HttpResponse ok = run([&](auto cb) { return wc.get(srv.url("/ok"), cb); });
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "hello 你好");
    EXPECT_EQ(ok.error, "");

    HttpResponse bad = run([&](auto cb) { return wc.get(srv.url("/missing"), cb); });
    // The exchange itself worked, but an error status still counts as a failure; the status is
    // kept and also named in the error text.
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.status, 404);
    EXPECT_NE(bad.error.find("404"), std::string::npos) << bad.error;
}

TEST_F(WebClientTest, RawPostSendsBodyAndHeadersAsGiven) {
    LoopbackServer srv;
    std::string gotBody, gotType, gotFlag;
    srv.server().Post("/up", [&](const httplib::Request& req, httplib::Response& res) {
        gotBody = req.body;
        gotType = req.get_header_value("Content-Type");
        gotFlag = req.get_header_value("isEncrypt");
        res.set_content("stored", "text/plain");
    });
    ASSERT_TRUE(srv.start());
    // The length 6 keeps the zero byte, where a plain literal would stop after one byte. The space
    // also ends the \xff escape before the letters.
    std::string body("\x01\x00\xff zz", 6);
    HttpResponse r = run([&](auto cb) {
        return WebClient::instance().postRaw(
            srv.url("/up"), body, {{"Content-Type", "application/octet-stream"}, {"isEncrypt", "1"}}, cb);
    });
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "stored");
    EXPECT_EQ(gotBody, body);
    EXPECT_EQ(gotType, "application/octet-stream");
    EXPECT_EQ(gotFlag, "1");
}

TEST_F(WebClientTest, FormPostIsUrlEncodedWithMatchingContentType) {
    LoopbackServer srv;
    std::string a, b, type;
    srv.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        a = req.get_param_value("a");
        b = req.get_param_value("b c");
        type = req.get_header_value("Content-Type");
        res.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(srv.start());
    HttpResponse r = run([&](auto cb) {
        // Both fields break without escaping: a raw "1&x=2" would split into a=1 and x=2, and the
        // second key contains a space.
        return WebClient::instance().postForm(srv.url("/form"), {{"a", "1&x=2"}, {"b c", "中 文"}}, {}, cb);
    });
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(a, "1&x=2");
    EXPECT_EQ(b, "中 文");
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
}

TEST_F(WebClientTest, ImageDownloadDecodesAndNonImageFails) {
    LoopbackServer srv;
    srv.server().Get("/img.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(pngFixture(), "image/png");
    });
    srv.server().Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("not an image", "text/plain");
    });
    ASSERT_TRUE(srv.start());
    auto& wc = WebClient::instance();
    std::shared_ptr<Texture> tex;
    // An unset optional means no answer yet, while an empty string is the answer of a successful
    // download.
    std::optional<std::string> err1, err2;
    wc.getImage(srv.url("/img.png"), [&](auto t, const std::string& e) { tex = t, err1 = e; });
    // Starts as a real texture, so the null check below proves that the callback passed null and
    // was not merely skipped.
    std::shared_ptr<Texture> none = std::make_shared<Texture>(1, 1, std::vector<uint8_t>(4));
    wc.getImage(srv.url("/text"), [&](auto t, const std::string& e) { none = t, err2 = e; });
    // Both downloads are under way together and may finish in either order.
    ASSERT_TRUE(wc.pollUntil([&] { return err1 && err2; }, 10));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 1);
    EXPECT_EQ(tex->pixels()[0], 255);  // red
    // With four bytes per pixel the second pixel starts at index 4, so its blue value is at 4 + 2
    // = 6.
    EXPECT_EQ(tex->pixels()[6], 255);  // then blue
    EXPECT_EQ(*err1, "");
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(err2->empty());
}

TEST_F(WebClientTest, TransportFailuresAnswerOnce) {
    LoopbackPort silent(true), refused(false);
    auto& wc = WebClient::instance();
    HttpRequest slow;
    slow.url = silent.url();
    // Far below the 10 s that run() waits, so the client's own limit ends the request first.
    slow.timeoutSeconds = 0.3;
    HttpResponse t = run([&](auto cb) { return wc.send(slow, cb); });
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.error, "Request timeout");

    HttpResponse c = run([&](auto cb) { return wc.get(refused.url(), cb); });
    EXPECT_FALSE(c.ok);
    // Status 0 marks a request that got no HTTP response at all.
    EXPECT_EQ(c.status, 0);
    EXPECT_FALSE(c.error.empty());

    for (std::string bad :
         {"/relative/path", "ftp://host/file", "file:///etc/passwd", "http://", "http://a b"}) {
        // True only while get() is running. A callback that sees it set was called from inside
        // get(), before the caller had the request id.
        bool sync = true;
        int calls = 0;
        HttpResponse r;
        wc.get(bad, [&](const HttpResponse& x) {
            EXPECT_FALSE(sync) << "answered inside the call";
            ++calls, r = x;
        });
        sync = false;
        wc.pollUntil([&] { return calls > 0; }, 1);
        EXPECT_EQ(calls, 1) << bad;
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("Invalid URL"), std::string::npos) << bad;
    }
}

TEST_F(WebClientTest, FrameHookDeliversAndCancelledRequestNeverAnswers) {
    LoopbackServer srv;
    srv.server().Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    ASSERT_TRUE(srv.start());
    auto& wc = WebClient::instance();
    int answered = 0, cancelled = 0;
    // Adds 1 for a success and 0 for a failure, so the loop below also fails if the answer is an
    // error.
    wc.get(srv.url("/ok"), [&](const HttpResponse& r) { answered += r.ok; });
    int id = wc.get(srv.url("/ok"), [&](const HttpResponse&) { ++cancelled; });
    // Cancelled before any frame has run, so no answer can have been delivered yet.
    wc.cancel(id);
    // Frames alone move the transfer on (bounded).
    for (int i = 0; i < 2000 && answered == 0; ++i) {
        // No pollUntil here: the client has to be driven by the engine's frame alone. The 1 ms
        // sleep gives the server thread time, and 2000 turns bound the wait to a few seconds.
        Engine::instance().step(1.0 / 60);
        usleep(1000);
    }
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(cancelled, 0);
    // The finished and the cancelled request must both have left the list.
    EXPECT_EQ(wc.inFlight(), 0u);
}
