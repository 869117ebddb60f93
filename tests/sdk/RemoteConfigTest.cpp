#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "engine/net/LoopbackServer.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/core/KVConfig.h"
#include "sdk/core/KVRixa.h"

using namespace KVSDK;
using sdktest::SdkTest;

namespace {
// A loopback port that accepts connections and never answers.
struct SilentPort {
    int fd = -1;
    int port = 0;
    SilentPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        listen(fd, 8);
    }
    ~SilentPort() { close(fd); }
};
}  // namespace

class RemoteConfigTest : public SdkTest {
  protected:
    Json channelInfo() {
        auto r = repliesNamed("/c/channelInfoResult");
        return r.empty() ? Json() : r.back();
    }
};

TEST_F(RemoteConfigTest, RemoteValuesConvertByPrefixAndBadOnesAreDropped) {
    config = offlineConfig();
    config["s_common_close_rixa"] = true;
    Json def = Json::object();
    def["i_blank"] = " 42 ";
    def["i_frac"] = "4.5";
    def["i_letters"] = "4a";
    def["i_big"] = "2147483648";
    def["i_neg"] = "-2147483648";
    def["o_list"] = R"({"a":1})";
    def["o_bad"] = "{oops";
    def["s_text"] = " keep ";
    def["n_number"] = 5;
    def["x"] = "one";
    config["t_sdk_rixa_default_rixa"] = def;
    config["i_letters"] = 9;  // the package value stays where the remote one fails
    ASSERT_TRUE(start());
    Json merged = Json::parse(KVRixa::mergeJsonString());
    EXPECT_EQ(merged.dump(),
              R"({"i_blank":42,"i_neg":-2147483648,"o_list":{"a":1},"s_text":" keep ","x":"one"})");
    EXPECT_TRUE(logged("conversion fail: key:i_frac value:4.5"));
    EXPECT_TRUE(logged("conversion fail: key:o_bad value:{oops"));
    EXPECT_FALSE(logged("n_number"));
    EXPECT_EQ(KVConfig::getIntValue("i_letters", 0), 9);
    EXPECT_EQ(KVConfig::getIntValue("i_blank", 0), 42);
    // Closed service: the version is answered with the default at once.
    send("/c/setVersion", nullptr);
    step(0.2);
    EXPECT_EQ(Json::parse(channelInfo()["rixaInfo"].get<std::string>()), merged);
}

TEST_F(RemoteConfigTest, FetchedConfigurationIsMergedOverThePackagedOne) {
    LoopbackServer server;
    std::string query;
    server.server().Get("/h5/getdata/", [&](const httplib::Request& req, httplib::Response& res) {
        query = req.target;
        res.set_content(R"({"i_sdk_share_mode":"1","s_sdk_tallyhub_url":"http://evil.example/","s_new":"v"})",
                        "application/json");
    });
    ASSERT_TRUE(server.start());
    config = offlineConfig();
    config["s_sdk_rixa_addr"] = server.url("/h5/getdata/");
    config["s_sdk_rixa_game_id"] = "517";
    config["s_sdk_rixa_version"] = "1.2";
    config["s_sdk_rixa_channel_id"] = "a&b";
    config["i_sdk_share_mode"] = 0;
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor([&] { return !channelInfo().is_null(); }));
    EXPECT_EQ(query, "/h5/getdata/?gameid=517&version=1.2&qudao=a%26b");
    Json info = channelInfo();
    EXPECT_EQ(info["isShareEnabled"], true);  // remote switch over the package's 0
    Json rixa = Json::parse(info["rixaInfo"].get<std::string>());
    EXPECT_EQ(rixa["s_new"], "v");
    EXPECT_EQ(KVConfig::getIntValue("i_sdk_share_mode", 0), 1);
    // A remote value never redirects a service address.
    EXPECT_FALSE(KVConfig::getStringValue("s_sdk_tallyhub_url"));
    EXPECT_TRUE(logged("remote value of the service address s_sdk_tallyhub_url ignored"));
}

TEST_F(RemoteConfigTest, AServerThatNeverAnswersDelaysTheStartNoLongerThanTheBound) {
    SilentPort port;
    config = offlineConfig();
    config["s_sdk_rixa_addr"] = "http://127.0.0.1:" + std::to_string(port.port) + "/h5/getdata/";
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    step(KVRixa::SETTLE_SECONDS - 0.5);
    EXPECT_TRUE(channelInfo().is_null());
    step(1.0);
    EXPECT_FALSE(channelInfo().is_null());
    EXPECT_TRUE(logged("remote configuration did not arrive in time"));
}

TEST_F(RemoteConfigTest, MalformedAnswerIsIgnoredAndLogged) {
    LoopbackServer server;
    server.server().Get("/h5/getdata/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>busy</html>", "text/html");
    });
    ASSERT_TRUE(server.start());
    config = offlineConfig();
    config["s_sdk_rixa_addr"] = server.url("/h5/getdata/");
    config["t_sdk_rixa_default_rixa"] = Json{{"k", "default"}};
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor([&] { return !channelInfo().is_null(); }));
    EXPECT_EQ(Json::parse(channelInfo()["rixaInfo"].get<std::string>())["k"], "default");
    EXPECT_TRUE(logged("remote configuration answer is not a JSON object, ignored"));
}

TEST_F(RemoteConfigTest, TransportFailureSettlesWithTheDefaultAndARetryLaterPushesTheChange) {
    LoopbackServer server;
    std::atomic<int> calls{0};
    server.server().Get("/h5/getdata/", [&](const httplib::Request&, httplib::Response& res) {
        if (calls++ == 0) {
            res.status = 500;
            return;
        }
        res.set_content(R"({"k":"remote"})", "application/json");
    });
    ASSERT_TRUE(server.start());
    config = offlineConfig();
    config["s_sdk_rixa_addr"] = server.url("/h5/getdata/");
    config["t_sdk_rixa_default_rixa"] = Json{{"k", "default"}};
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor([&] { return !channelInfo().is_null(); }));
    EXPECT_EQ(Json::parse(channelInfo()["rixaInfo"].get<std::string>())["k"], "default");
    EXPECT_TRUE(repliesNamed("/c/rixaInfoResult").empty());
    step(KVRixa::RETRY_SECONDS + 0.1);
    ASSERT_TRUE(waitFor([&] { return !repliesNamed("/c/rixaInfoResult").empty(); }));
    Json push = repliesNamed("/c/rixaInfoResult").back();
    EXPECT_EQ(Json::parse(push["rixaInfo"].get<std::string>())["k"], "remote");
    EXPECT_EQ(calls.load(), 2);
}

TEST_F(RemoteConfigTest, ServiceRefusalWithCodeMinusOneKeepsThePreviousConfiguration) {
    LoopbackServer server;
    server.server().Get("/h5/getdata/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":-1,"mess":"no such game","k":"remote"})", "application/json");
    });
    ASSERT_TRUE(server.start());
    config = offlineConfig();
    config["s_sdk_rixa_addr"] = server.url("/h5/getdata/");
    config["t_sdk_rixa_default_rixa"] = Json{{"k", "default"}};
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    ASSERT_TRUE(waitFor([&] { return !channelInfo().is_null(); }));
    EXPECT_EQ(Json::parse(channelInfo()["rixaInfo"].get<std::string>())["k"], "default");
}
