/*
 * Tests the web request component against a real HTTP server on the local machine. The server
 * answers on its own thread, so a test sends its requests and then calls until(), which steps
 * frames until the callbacks have brought the expected results. Requests made before the first of
 * those frames are still pending together, which is how sharing and failing waiters are set up.
 * Images are checked for sharing, caching and failure, text requests for their status and form
 * encoding.
 */
#include <atomic>

#include "AssetsFixture.h"
#include "engine/net/LoopbackServer.h"
#include "engine/res/ImageFixture.h"

struct KVWebRequestTest : AssetsFixture {
    LoopbackServer srv;
    // Atomic because the server's thread raises it while the test's thread reads it.
    std::atomic<int> imageHits{0};
    void SetUp() override {
        // Runs first, because Init() below needs the "Main" object that the base fixture creates.
        AssetsFixture::SetUp();
        srv.server().Get("/a.png", [this](const httplib::Request&, httplib::Response& res) {
            ++imageHits;
            res.set_content(pngFixture(), "image/png");
        });
        srv.server().Get("/gone.png",
                         [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        srv.server().Get("/policy.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"policyText":"ok"})", "application/json");
        });
        // Echoes the content type and the decoded field k, so a test can see how the form was
        // encoded on the way.
        srv.server().Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_param_value("k"),
                            "text/plain");
        });
        // The routes are registered before the server starts, so its thread does not read the
        // table while it changes.
        ASSERT_TRUE(srv.start());
        KVWebRequest::Init();
        ASSERT_TRUE(KVWebRequest::Inst());
    }
    // Frames until done() (bounded by real time: the server answers on its own thread).
    void until(const std::function<bool()>& done) {
        // Up to 2000 rounds with a pause of a millisecond each, so at least about two seconds
        // before giving up. The pause gives the server's thread time to answer.
        for (int i = 0; i < 2000 && !done(); ++i) {
            frame();
            usleep(1000);
        }
        // Calls done() once more, so a condition passed in must be repeatable and free of side
        // effects.
        ASSERT_TRUE(done());
    }
};

TEST_F(KVWebRequestTest, InitIsOnceOnTheMainObject) {
    KVWebRequest* first = KVWebRequest::Inst();
    KVWebRequest::Init();
    EXPECT_EQ(KVWebRequest::Inst(), first);
    EXPECT_EQ(first->object(), main);
}

TEST_F(KVWebRequestTest, ImagesDownloadOncePerUrlAndCacheOnRequest) {
    auto& web = *KVWebRequest::Inst();
    std::vector<std::shared_ptr<engine::Texture>> got;
    web.GetImageRequest(
        srv.url("/a.png"), [&](auto t) { got.push_back(t); }, true);
    web.GetImageRequest(
        srv.url("/a.png"), [&](auto t) { got.push_back(t); }, true);
    until([&] { return got.size() == 2; });
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    // The second request came while the first was pending and joined it: one download, two answers
    // with the same texture.
    EXPECT_EQ(imageHits, 1);
    bool inside = false;
    web.GetImageRequest(
        srv.url("/a.png"), [&](auto t) { inside = t == got[0]; }, true);
    // No frame was stepped, so the cached texture was delivered inside the call.
    EXPECT_TRUE(inside);

    // Without caching every request downloads again.
    int answers = 0;
    web.ClearCache(srv.url("/a.png"));
    // Clearing the cache destroys the texture itself. The test's shared pointer stays valid but
    // now refers to a dead texture.
    EXPECT_FALSE(got[0]->isAlive());
    web.GetImageRequest(
        srv.url("/a.png"), [&](auto t) { answers += t != nullptr; }, false);
    // Waits for the first answer before asking again; two pending requests for one URL would share
    // a download.
    until([&] { return answers == 1; });
    web.GetImageRequest(
        srv.url("/a.png"), [&](auto t) { answers += t != nullptr; }, false);
    until([&] { return answers == 2; });
    // One shared download at the start plus two uncached ones.
    EXPECT_EQ(imageHits, 3);
}

TEST_F(KVWebRequestTest, FailedImagesAnswerNullAndFreeTheirWaiters) {
    auto& web = *KVWebRequest::Inst();
    auto* owner = engine::Scene::instance().createObject("loader");
    // Two ways to fail: a server that answers 404, and a relative path that is no web address.
    for (std::string url : {srv.url("/gone.png"), std::string("images/relative.png")}) {
        SCOPED_TRACE(url);
        int nulls = 0, orphan = 0;
        web.GetImageRequest(
            url, [&](auto t) { nulls += !t; }, true);
        // Stands between two counting waiters, so its exception must not keep the last one from
        // its answer.
        web.GetImageRequest(
            url, [&](auto) { throw std::runtime_error("waiter fails"); }, true);
        web.GetImageRequest(
            url, [&](auto t) { nulls += !t; }, true);
        until([&] { return nulls == 2; });
        // The waiter list is emptied even though one waiter threw.
        EXPECT_TRUE(KVWebRequest::texture2dCallbacks.empty());
        EXPECT_FALSE(web.GetFromCache(url));
        // A later request tries again; a destroyed owner's callback does not run.
        web.GetImageRequest(
            url, [&](auto) { ++orphan; }, true, owner);
        web.GetImageRequest(
            url, [&](auto t) { nulls += !t; }, true);
        // The owner dies after its request is queued but before a frame can deliver the answer.
        // The waiter queued behind it shows when the answers are out, so a zero orphan count is
        // not just an early look.
        owner->markDestroyed();
        until([&] { return nulls == 3; });
        EXPECT_EQ(orphan, 0);
    }
}

TEST_F(KVWebRequestTest, TextRequestsAnswerSuccessOrTheError) {
    auto& web = *KVWebRequest::Inst();
    std::vector<std::pair<bool, std::string>> got;
    auto cb = [&](bool ok, const std::string& text) { got.emplace_back(ok, text); };
    web.GetRequest(srv.url("/policy.json"), cb);
    // There is no such route, so this one produces the 404 checked at the end.
    web.GetRequest(srv.url("/missing.json"), cb);
    // The map form is encoded field by field, so the & inside the value arrives as data. The
    // string form below is sent as a finished body.
    web.PostRequest(srv.url("/form"), engine::HttpHeaders{{"k", "a&b"}}, cb);
    web.PostRequest(srv.url("/form"), std::string("k=raw"), cb);
    until([&] { return got.size() == 4; });
    std::map<std::string, bool> seen;
    // Keyed by text because the four answers may arrive in any order.
    for (auto& [ok, text] : got) seen[text] = ok;
    EXPECT_TRUE(seen[R"({"policyText":"ok"})"]);
    EXPECT_TRUE(seen["application/x-www-form-urlencoded;charset=utf-8|a&b"]);
    EXPECT_TRUE(seen["application/x-www-form-urlencoded;charset=utf-8|raw"]);
    bool failed = false;
    for (auto& [ok, text] : got) failed |= !ok && text.find("404") != std::string::npos;
    EXPECT_TRUE(failed);
}
