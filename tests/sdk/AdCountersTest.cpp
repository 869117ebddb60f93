/*
 * Checks the counters kept for ads, the small expression language that reads them as conditions,
 * and the launch cool-down per ad type. Keys are registered first, updateExpValue then raises
 * them, and calcExp evaluates text such as "a>=b && c" against the stored numbers. Counts expire
 * with their day, week or month, so the tests move the fake clock now_ instead of waiting. Saved
 * counts are reread after KVSdk::shutdown() once the keys have been registered again.
 */
#include <gtest/gtest.h>

#include "sdk/SdkTestSupport.h"
#include "sdk/ads/KVAdvExpManager.h"
#include "sdk/ads/KVAdvManager.h"
#include "sdk/core/KVConfig.h"
#include "sdk/tools/KVStorageManager.h"

using namespace KVSDK;
using sdktest::SdkTest;

class AdCountersTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        config = offlineConfig();
        // Registration comes before any counting, because a key outside this list is ignored. The
        // leading d, w or m ties a count to its day, week or month.
        keys = {"a", "b", "c", "dtid7.sc", "wtid7.sc", "mtid7.sc", "ttid7.sc"};
        KVAdvExpManager::updateExpKeys(keys);
    }
    void count(const std::string& key, int n) {
        for (int i = 0; i < n; ++i) KVAdvExpManager::updateExpValue(key);
    }
    std::vector<std::string> keys;
};

TEST_F(AdCountersTest, ConditionExpressionsEvaluate) {
    count("a", 5);
    count("b", 3);
    count("c", 2);
    // With a=5, b=3 and c=2 a numeric result is true when it is above zero: b*c-a is 1 and passes,
    // a-b-c is 0 and a-b*c is -1, so both fail. Comparisons chain from the left: a>b>c becomes
    // 1>2, which is false. An empty condition passes but one of blanks does not, and dividing by
    // zero counts as true.
    struct Case {
        const char* exp;
        bool result;
    } cases[] = {
        {"", true},          {"   ", false},  {"a", true},         {"zzz", false},     {"a-b-c", false},
        {"a-b*c", false},    {"b*c-a", true}, {"(a+b)*c>a", true}, {"a-(b+c)", false}, {"a>=b && c", true},
        {"a<=b||c<b", true}, {"a==b", false}, {"a!=b", true},      {"a>b>c", false},   {"a<3", false},
        {"a=b", false},      {"-a", false},   {"a*", false},       {"a||(b", false},   {"(a))", false},
        {"a/(b-b)", true},   {"(a)", true},   {"a b", false},      {"(a)(b)", false},
    };
    for (auto& c : cases) EXPECT_EQ(KVAdvExpManager::calcExp(c.exp), c.result) << c.exp;
}

TEST_F(AdCountersTest, MalformedExpressionLogsOneLine) {
    // Drops what SetUp logged, so the count below covers this one evaluation.
    lines.clear();
    EXPECT_FALSE(KVAdvExpManager::calcExp("a||(b"));
    int errors = 0;
    for (auto& l : lines) errors += l.find("exp规则错误") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(AdCountersTest, PrefixTokensOfOperatorsGroupFromTheLeft) {
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (auto& t : v) s += (s.empty() ? "" : " ") + t;
        return s;
    };
    EXPECT_EQ(join(KVAdvExpManager::trimCalcExp("a-b*c")), "- a * b c");
    // Reads as (a-b)-c. Grouping from the right would give 5-(3-2)=4 instead of 0 for the counts
    // used above.
    EXPECT_EQ(join(KVAdvExpManager::trimCalcExp("a-b-c")), "- - a b c");
    EXPECT_EQ(join(KVAdvExpManager::trimCalcExp("a>=b")), ">= a b");
}

TEST_F(AdCountersTest, CountsBelongToTheirPeriodAcrossDayAndWeekBoundaries) {
    count("dtid7.sc", 1);
    count("wtid7.sc", 1);
    count("ttid7.sc", 1);
    EXPECT_TRUE(KVAdvExpManager::calcExp("dtid7.sc"));
    // The clock starts on Monday at 10:00, so 14 hours end the day but not the week.
    now_ += 14 * 3600 * 1000LL;  // Tuesday, 00:00
    EXPECT_FALSE(KVAdvExpManager::calcExp("dtid7.sc"));
    EXPECT_FALSE(KVAdvExpManager::calcExp("ttid7.sc"));
    EXPECT_TRUE(KVAdvExpManager::calcExp("wtid7.sc"));
    now_ += 5 * 86400 * 1000LL;  // Sunday still belongs to Monday's week
    EXPECT_TRUE(KVAdvExpManager::calcExp("wtid7.sc"));
    now_ += 86400 * 1000LL;  // next Monday
    EXPECT_FALSE(KVAdvExpManager::calcExp("wtid7.sc"));
    count("wtid7.sc", 1);
    // The new week starts over: the value is 1, not 2 with last week's count added.
    EXPECT_EQ(KVAdvExpManager::Instance().getStoreValue("wtid7.sc"), 1);
}

TEST_F(AdCountersTest, UnregisteredKeysAreNeitherCountedNorRead) {
    // Replaces the list registered in SetUp, so even "a" is now unknown.
    KVAdvExpManager::updateExpKeys({});
    count("a", 3);
    EXPECT_EQ(KVAdvExpManager::Instance().getStoreValue("a"), 0);
    EXPECT_FALSE(KVAdvExpManager::calcExp("a"));
}

TEST_F(AdCountersTest, EveryTenthCountIsSavedAndOldPeriodsAreDroppedAtLoad) {
    std::string key = KVAdvExpManager::Instance().recordKey();
    EXPECT_EQ(key, "KVAdvExpManager_record_%d517");
    // Nine counts stay in memory. The tenth, on a different key, writes the whole record, which is
    // why the 9 is found in storage afterwards.
    count("mtid7.sc", 9);
    EXPECT_EQ(KVStorageManager::getStorage(key, ""), "");
    count("a", 1);
    Json saved = Json::parse(KVStorageManager::getStorage(key, "{}"));
    EXPECT_EQ(saved["mtid7.sc"]["exp_value"], 9);
    EXPECT_EQ(saved["mtid7.sc"]["exp_time"], "202612");
    // Shutting down drops the cached counters, so the next access has to load them from storage.
    KVSdk::shutdown();
    KVAdvExpManager::updateExpKeys(keys);
    EXPECT_EQ(KVAdvExpManager::Instance().getStoreValue("mtid7.sc"), 9);
    KVSdk::shutdown();
    now_ += 15 * 86400 * 1000LL;  // January
    KVAdvExpManager::updateExpKeys(keys);
    EXPECT_EQ(KVAdvExpManager::Instance().cache().count("mtid7.sc"), 0u);
}

TEST_F(AdCountersTest, DamagedRecordStartsFromZero) {
    // The damaged text has to be in place before the counters are loaded again.
    KVSdk::shutdown();
    KVStorageManager::setStorage("KVAdvExpManager_record_%d517", "{not json");
    KVAdvExpManager::updateExpKeys(keys);
    EXPECT_EQ(KVAdvExpManager::Instance().getStoreValue("a"), 0);
    EXPECT_TRUE(logged("stored ad counters are damaged"));
}

TEST_F(AdCountersTest, LaunchCooldownPerAdType) {
    config["i_sdk_adv_video_launch_cd"] = 60000;
    KVConfig::setLocalJsonData(config);
    // The manager must exist before the clock moves, since the cool-down is measured from then:
    // video is refused after 1 s and allowed after 61 s. Splash has no cool-down configured here.
    KVAdvManager::Instance();
    now_ += 1000;
    EXPECT_FALSE(KVAdvManager::isAllowPlay(KVAdvEnum::AdvType::video));
    EXPECT_TRUE(KVAdvManager::isAllowPlay(KVAdvEnum::AdvType::splash));
    now_ += 60000;
    EXPECT_TRUE(KVAdvManager::isAllowPlay(KVAdvEnum::AdvType::video));
}
