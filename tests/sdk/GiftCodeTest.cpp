/*
 * Redeems gift codes through the SDK's command interface against a local HTTP server and checks
 * the reply the game gets. The fixture starts the SDK with a service address and sends the
 * version, then sends a code and waits for a new reply. One test skips the network and feeds
 * answer bodies straight to the parser, which returns either a result or an error. A local server
 * has to be running before the SDK is started, because its address goes into the configuration.
 */
#include <gtest/gtest.h>

#include "engine/net/LoopbackServer.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/modules/KVModuleCDK.h"

using namespace KVSDK;
using sdktest::SdkTest;

class GiftCodeTest : public SdkTest {
  protected:
    // The ASSERT in this helper leaves only the helper, so a failed start marks the test as failed
    // but does not stop its body.
    void startWith(const std::string& url) {
        config = offlineConfig("KVModuleCDK");
        config["s_sdk_cdk_url"] = url;
        config["s_sdk_cdk_app_id"] = "517";
        ASSERT_TRUE(start());
        send("/c/setVersion", nullptr);
    }
    Json redeem(const std::string& code) {
        // Counting first makes the wait end on a new reply, not on one left from an earlier code.
        // After a timeout the failure is recorded and the last older reply, or null, is returned.
        size_t before = repliesNamed("/c/useCdkey").size();
        send("/c/useCdkey", Json{{"userId", "u1"}, {"cdkStr", code}});
        EXPECT_TRUE(waitFor([&] { return repliesNamed("/c/useCdkey").size() > before; }));
        auto r = repliesNamed("/c/useCdkey");
        return r.empty() ? Json() : r.back();
    }
};

// The service answers an accepted code with the text "0" (or "1") and the gift in "message" (or
// "data"); a list may come as a quoted text. A numeric status is a refusal.
TEST_F(GiftCodeTest, AcceptedAndRefusedCodesAreReportedAsSuch) {
    LoopbackServer server;
    std::vector<std::string> codes;
    server.server().Get("/commoncdk/usecdk", [&](const httplib::Request& req, httplib::Response& res) {
        std::string code = req.get_param_value("cdkStr");
        codes.push_back(code);
        EXPECT_EQ(req.get_param_value("appId"), "517");
        EXPECT_EQ(req.get_param_value("channelId"), "ch1");
        // The code holds "&" and "=" on purpose: sent unescaped, the query would split and the
        // server would read just "GOOD".
        if (code == "GOOD&=1") {
            res.set_content(R"({"code":"0","message":"[{"id":"2","num":"0"}]"})", "application/json");
        } else if (code == "TEXT") {
            res.set_content(R"({"code":"0","message":"兑换码已使用"})", "application/json");
        } else {
            res.set_content(R"({"code":0,"message":"兑换码不存在"})", "application/json");
        }
    });
    ASSERT_TRUE(server.start());
    startWith(server.url("/commoncdk/usecdk"));
    Json ok = redeem("GOOD&=1");
    EXPECT_EQ(ok["code"], 1);
    EXPECT_EQ(ok["message"], "兑换成功");
    EXPECT_EQ(ok["data"].dump(), R"([{"id":"2","num":"0"}])");  // values inside stay as sent
    // A "0" status with a text message is an accepted code too; the text is the result.
    Json text = redeem("TEXT");
    EXPECT_EQ(text["code"], 1);
    EXPECT_EQ(text["data"], "兑换码已使用");
    Json refused = redeem("NUMERIC");
    EXPECT_EQ(refused["code"], 0);
    EXPECT_EQ(refused["message"], "兑换码不存在");
    EXPECT_FALSE(refused.contains("data"));
    EXPECT_EQ(codes, (std::vector<std::string>{"GOOD&=1", "TEXT", "NUMERIC"}));  // one value each, encoded
}

TEST_F(GiftCodeTest, MissingCodeOrAddressFailsWithoutARequest) {
    startWith("");
    send("/c/useCdkey", Json{{"userId", "u1"}, {"cdkStr", "ABC"}});
    // 0.2 seconds are four frames of 0.05, enough here because the failure is reported without
    // waiting for a server.
    step(0.2);
    auto r = repliesNamed("/c/useCdkey");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["message"], "配置错误，请检查配置");
}

TEST_F(GiftCodeTest, ServiceAnswersAreReadByTheirTextStatus) {
    // The type of the status decides as well as its value: text "0" and "1" accept, while numeric
    // 0 and 1 and text "2" refuse. "message" wins over "data", so data "a" with message "b" gives
    // "b". An accepting status without a value is still an error.
    struct Case {
        const char* body;
        bool ok;
        const char* text;  // the result's JSON on success, the error message otherwise
    } cases[] = {
        {R"({"code":"0","message":{"coin":5}})", true, R"({"coin":5})"},
        // A "0" and a "message" inside the gift stay as they are.
        {R"({"code":"0","message":{"message":"hi","num":"0"}})", true, R"({"message":"hi","num":"0"})"},
        {R"({"code":"0","message":"[{"id":"2","num":"0"}]"})", true, R"([{"id":"2","num":"0"}])"},
        {R"({"code":"1","data":"[{\"id\":\"0\"}]"})", true, R"([{"id":"0"}])"},
        {R"({"code":"1","message":"0"})", true, R"("0")"},
        {R"({"code":"1","data":"a","message":"b"})", true, R"("b")"},
        {R"({"code":0,"message":"bad"})", false, "bad"},
        {R"({"code":1,"data":[1]})", false, "[1]"},
        {R"({"code":"2","message":"已使用"})", false, "已使用"},
        {R"({"message":"no status"})", false, "no status"},
        {R"({"code":"1"})", false, "result is null"},
        {R"({"code":"0","data":null})", false, "result is null"},
        {"not json", false, "兑换服务返回的数据无法解析"},
    };
    for (auto& c : cases) {
        auto [result, err] = KVModuleCDK::readAnswer(c.body);
        // A wrong verdict ends the whole table, since comparing a result with an expected error
        // text would say nothing.
        ASSERT_EQ(!err.has_value(), c.ok) << c.body;
        // Results are compared as serialized JSON, so a text result keeps its quotes, while an
        // error message is compared bare.
        std::string got = err ? err->errMsg() : (result ? result->dump() : "");
        EXPECT_EQ(got, c.text) << c.body;
    }
}

TEST_F(GiftCodeTest, TransportFailureIsAFailureReply) {
    LoopbackServer server;
    server.server().Get("/commoncdk/usecdk",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    ASSERT_TRUE(server.start());
    startWith(server.url("/commoncdk/usecdk"));
    Json r = redeem("X");
    EXPECT_EQ(r["code"], 0);
    // Only the status number is required in the message; the wording around it may change.
    EXPECT_NE(r["message"].get<std::string>().find("503"), std::string::npos);
}
