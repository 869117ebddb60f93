/*
 * Checks how remotely fetched settings are converted, laid over the package configuration and
 * passed on to the game. Tests either close the service and supply the remote values as a default,
 * or serve them from a local port that answers, fails or stays silent. The SDK reads its
 * configuration at the start, then the version command leads to the channel information reply,
 * which carries the merged remote values as JSON text. Engine time is advanced by stepping frames,
 * while answers from a local server arrive in real time and have to be waited for.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/net/LoopbackServer.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/core/KVConfig.h"
#include "sdk/core/KVRixa.h"
#include "sdk/core/KVSdkManager.h"
#include "support/LoopbackPort.h"

using namespace KVSDK;
using sdktest::SdkTest;

class RemoteConfigTest : public SdkTest {
  protected:
    // Null means that no channel information has arrived yet; the waiting and timing checks rely
    // on that.
    Json channelInfo() {
        auto r = repliesNamed("/c/channelInfoResult");
        return r.empty() ? Json() : r.back();
    }
    // Serves the remote configuration from `server` through `answer`; the package configuration is the
    // offline one pointed at it.
    bool serveConfig(LoopbackServer& server, httplib::Server::Handler answer) {
        // The handler is registered before the server starts, and the address is read after a
        // successful start.
        server.server().Get("/h5/getdata/", std::move(answer));
        if (!server.start()) return false;
        // This replaces the whole configuration, so a test must set its own keys after calling
        // serveConfig or they are lost.
        config = offlineConfig();
        config["s_sdk_rixa_addr"] = server.url("/h5/getdata/");
        return true;
    }
    // Starts the SDK, sends the game's version and waits for the channel information.
    bool startAndSetVersion() {
        if (!start()) return false;
        send("/c/setVersion", nullptr);
        return waitFor([&] { return !channelInfo().is_null(); });
    }
    // A value of the remote configuration that a reply carries.
    static Json rixaValue(const Json& reply, const std::string& key) {
        // The reply holds the remote configuration as a text inside its JSON, hence the second
        // parse. A missing key yields null.
        return Json::parse(reply["rixaInfo"].get<std::string>())[key];
    }
};

TEST_F(RemoteConfigTest, RemoteValuesConvertByPrefixAndBadOnesAreDropped) {
    config = offlineConfig();
    config["s_common_close_rixa"] = true;
    Json def = Json::object();
    // The key's prefix selects the conversion. For "i_", surrounding blanks are accepted, so " 42
    // " gives 42, but a fraction or a letter fails. 2147483648 is one above the 32-bit maximum and
    // is dropped, while -2147483648 is the minimum and still fits. "o_" takes JSON text, and "s_"
    // keeps its blanks.
    def["i_blank"] = " 42 ";
    def["i_frac"] = "4.5";
    def["i_letters"] = "4a";
    def["i_big"] = "2147483648";
    def["i_neg"] = "-2147483648";
    def["o_list"] = R"({"a":1})";
    def["o_bad"] = "{oops";
    def["s_text"] = " keep ";
    // A value that is not a text is dropped as well, but without a log line, unlike a failed
    // conversion.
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

TEST_F(RemoteConfigTest, RemoteValuesOverlayThePackageButNeverTheAddressesTheSdkCalls) {
    // Each row is one key with its package value, its remote value and the value expected after
    // merging. The first three are service addresses: the remote value loses even where the
    // package has none, so s_sdk_cdk_url stays absent. The others take the remote value, including
    // page addresses and a key that merely ends in "_addr".
    struct Case {
        const char* key;
        const char* package;  // null: absent from the package
        const char* remote;
        const char* expect;  // null: absent
    } cases[] = {
        {"s_sdk_rixa_addr", "http://127.0.0.1:9/h5/getdata/", "http://evil.example/",
         "http://127.0.0.1:9/h5/getdata/"},
        {"s_sdk_tallyhub_url", "http://127.0.0.1:9/tally", "http://evil.example/",
         "http://127.0.0.1:9/tally"},
        {"s_sdk_cdk_url", nullptr, "http://evil.example/", nullptr},
        {"s_sdk_adv_h5_url", nullptr, "http://h5.example/", "http://h5.example/"},
        {"s_sdk_kv_more_game_url", "", "http://more.example/", "http://more.example/"},
        {"s_sdk_inner_promotion_data", nullptr, "", ""},
        {"s_game_share_url", "http://a.example/", "http://b.example/", "http://b.example/"},
        {"s_mirror_addr", nullptr, "10.0.0.1", "10.0.0.1"},
    };
    config = offlineConfig();
    config["s_common_close_rixa"] = true;
    Json def = Json::object();
    for (const auto& c : cases) {
        if (c.package)
            config[c.key] = c.package;
        else
            config.erase(c.key);
        def[c.key] = c.remote;
    }
    config["t_sdk_rixa_default_rixa"] = def;
    ASSERT_TRUE(start());
    for (const auto& c : cases) {
        // A missing key reads as "<absent>", which equals no expected value in the table and so
        // shows up clearly in a failure.
        auto v = KVConfig::getStringValue(c.key);
        if (c.expect) {
            EXPECT_EQ(v.value_or("<absent>"), c.expect) << c.key;
        } else {
            EXPECT_FALSE(v) << c.key;
        }
    }
    // The record pushed to the game tells what the merged values offer.
    Json info = KVSdkManager::resultRixaInfo();
    EXPECT_EQ(info["isShowUrlAdIcon"], true);
    EXPECT_EQ(info["isKVMoreGame"], true);
    EXPECT_EQ(info["isSupportJumpList"], false);
    // Both sides are parsed before comparing, so spacing in the two texts does not matter.
    EXPECT_EQ(Json::parse(info["rixaInfo"].get<std::string>()), Json::parse(KVRixa::mergeJsonString()));
}

TEST_F(RemoteConfigTest, FetchedConfigurationIsMergedOverThePackagedOne) {
    LoopbackServer server;
    std::string query;
    ASSERT_TRUE(serveConfig(server, [&](const httplib::Request& req, httplib::Response& res) {
        // The raw request target is kept because decoded parameters would hide whether the "&" in
        // the channel "a&b" was escaped as %26.
        query = req.target;
        // The three values take different paths: the text "1" becomes the number 1 through its
        // "i_" prefix, the service address is refused, and s_new is a key the package does not
        // have.
        res.set_content(R"({"i_sdk_share_mode":"1","s_sdk_tallyhub_url":"http://evil.example/","s_new":"v"})",
                        "application/json");
    }));
    config["s_sdk_rixa_game_id"] = "517";
    config["s_sdk_rixa_version"] = "1.2";
    config["s_sdk_rixa_channel_id"] = "a&b";
    config["i_sdk_share_mode"] = 0;
    ASSERT_TRUE(startAndSetVersion());
    EXPECT_EQ(query, "/h5/getdata/?gameid=517&version=1.2&qudao=a%26b");
    Json info = channelInfo();
    EXPECT_EQ(info["isShareEnabled"], true);  // remote switch over the package's 0
    EXPECT_EQ(rixaValue(info, "s_new"), "v");
    EXPECT_EQ(KVConfig::getIntValue("i_sdk_share_mode", 0), 1);
    // A remote value never redirects a service address.
    EXPECT_FALSE(KVConfig::getStringValue("s_sdk_tallyhub_url"));
    EXPECT_TRUE(logged("remote value of the service address s_sdk_tallyhub_url ignored"));
}

TEST_F(RemoteConfigTest, AServerThatNeverAnswersDelaysTheStartNoLongerThanTheBound) {
    LoopbackPort port;  // accepts connections and never answers
    config = offlineConfig();
    config["s_sdk_rixa_addr"] = port.url("/h5/getdata/");
    ASSERT_TRUE(start());
    send("/c/setVersion", nullptr);
    // The two steps bracket the bound: half a second before it there must be no reply, and half a
    // second after it there must be one. Both are engine time, so the test does not really wait
    // that long.
    step(KVRixa::SETTLE_SECONDS - 0.5);
    EXPECT_TRUE(channelInfo().is_null());
    step(1.0);
    EXPECT_FALSE(channelInfo().is_null());
    EXPECT_TRUE(logged("remote configuration did not arrive in time"));
}

TEST_F(RemoteConfigTest, MalformedAnswerIsIgnoredAndLogged) {
    LoopbackServer server;
    ASSERT_TRUE(serveConfig(server, [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>busy</html>", "text/html");
    }));
    // The default supplies a recognizable value, which shows that the SDK fell back to it after
    // discarding the HTML page.
    config["t_sdk_rixa_default_rixa"] = Json{{"k", "default"}};
    ASSERT_TRUE(startAndSetVersion());
    EXPECT_EQ(rixaValue(channelInfo(), "k"), "default");
    EXPECT_TRUE(logged("remote configuration answer is not a JSON object, ignored"));
}

TEST_F(RemoteConfigTest, TransportFailureSettlesWithTheDefaultAndARetryLaterPushesTheChange) {
    LoopbackServer server;
    // Atomic because the handler counts on a server thread while the test body reads the number.
    std::atomic<int> calls{0};
    ASSERT_TRUE(serveConfig(server, [&](const httplib::Request&, httplib::Response& res) {
        // Only the first request fails; the retry gets the remote value.
        if (calls++ == 0) {
            res.status = 500;
            return;
        }
        res.set_content(R"({"k":"remote"})", "application/json");
    }));
    config["t_sdk_rixa_default_rixa"] = Json{{"k", "default"}};
    ASSERT_TRUE(startAndSetVersion());
    EXPECT_EQ(rixaValue(channelInfo(), "k"), "default");
    // Settling with the default is told through the channel information alone; the separate push
    // is kept for a later change.
    EXPECT_TRUE(repliesNamed("/c/rixaInfoResult").empty());
    // Two extra frames carry the engine past the retry delay, after which the answer itself needs
    // real time.
    step(KVRixa::RETRY_SECONDS + 0.1);
    ASSERT_TRUE(waitFor([&] { return !repliesNamed("/c/rixaInfoResult").empty(); }));
    EXPECT_EQ(rixaValue(repliesNamed("/c/rixaInfoResult").back(), "k"), "remote");
    EXPECT_EQ(calls.load(), 2);
}

TEST_F(RemoteConfigTest, ServiceRefusalWithCodeMinusOneKeepsThePreviousConfiguration) {
    LoopbackServer server;
    ASSERT_TRUE(serveConfig(server, [](const httplib::Request&, httplib::Response& res) {
        // The refusal carries a value for "k" too, so merging it by mistake would turn "default"
        // into "remote".
        res.set_content(R"({"code":-1,"mess":"no such game","k":"remote"})", "application/json");
    }));
    config["t_sdk_rixa_default_rixa"] = Json{{"k", "default"}};
    ASSERT_TRUE(startAndSetVersion());
    EXPECT_EQ(rixaValue(channelInfo(), "k"), "default");
}
