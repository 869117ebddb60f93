/*
 * Follows an ad request from its ad point through slot, scheme and template to a fake provider,
 * and back to the caller's callback. The fake modules must be registered before start(), because
 * the channel module names the ad module that supplies the ad objects. FakeAd notes the unit it
 * plays in a static list and reports success or failure at once, so open() often returns with the
 * outcome already filled in. Video and click rewards come later, through closeAdv or a reported
 * click. Time-based rules are tested by moving now_.
 */
#include <gtest/gtest.h>

#include <map>

#include "sdk/SdkTestSupport.h"
#include "sdk/ads/KVAdvBase.h"
#include "sdk/ads/KVAdvExpManager.h"
#include "sdk/ads/KVAdvItem.h"
#include "sdk/ads/KVAdvManager.h"
#include "sdk/core/KVModuleRegistry.h"
#include "sdk/core/KVSdkModule.h"

using namespace KVSDK;
using sdktest::SdkTest;

namespace {
// A provider whose units play at once; a unit named "refuse..." fails to show.
struct FakeAd : KVAdvObjectBase {
    explicit FakeAd(KVAdvEnum::AdvType t, std::string n) : type(t), name(std::move(n)) {}
    KVAdvEnum::AdvType advType() const override { return type; }
    std::string advertiser() const override { return "fake"; }
    int support_loadType() const override { return 1; }
    void initAdv() override { setConfigSuccess(true); }
    void playAdv(const Json&) override {
        plays().push_back(arg);
        // The unit name from the template's args picks the result: "refuse1" fails with "no fill",
        // while "u2" and "vid" succeed.
        if (arg.rfind("refuse", 0) == 0) {
            kv_showFailed(KVError(0, "no fill", ""));
        } else {
            kv_showSuccess();
        }
    }
    void loadAdv() override {}
    void closeAdv() override {}
    bool isReady() override { return true; }
    std::string className() const override { return name; }
    static std::vector<std::string>& plays() {
        // One list for all instances, because the SDK creates the ad objects itself and a test has
        // no other handle on them. SetUp empties it.
        static std::vector<std::string> p;
        return p;
    }
    KVAdvEnum::AdvType type;
    std::string name;
};
struct FakeAdModule : KVAdvBase {
    void InitModule() override { setConfigSuccess(true); }
    std::vector<ObjectType> getTypesFromAdvObject() override {
        // The first string of each pair is what a template's moduleName is matched against.
        // "NoSuchNetwork" is left out of this list on purpose of the test for point 4.
        return {
            {"FakeInter", [] { return std::make_shared<FakeAd>(KVAdvEnum::AdvType::inter, "FakeInter"); }},
            {"FakeVideo", [] { return std::make_shared<FakeAd>(KVAdvEnum::AdvType::video, "FakeVideo"); }}};
    }
};
struct FakeChannel : KVSdkModule {
    void OnInitModule() override {}
    // Has to be the full registered name, not the short one passed to registerModule.
    std::string getAdvMainType() const override { return KVModuleRegistry::fullName("FakeAdModule"); }
};

// Each point sets up one situation. Point 1 has a refusing template before a working one, a 30 s
// cool-down, and aliases given both as a number and as a string. Point 2 is a video, point 3 a
// video rewarded by a click. Point 4 has a false condition and an unknown module, point 5 lacks
// subAids, and point 6 has a false condition on the scheme itself.
const char* kAdList = R"({
  "templates": {
    "t1": {"moduleName": "FakeInter", "args": ["refuse1"]},
    "t2": {"moduleName": "FakeInter", "args": ["u2"]},
    "v1": {"moduleName": "FakeVideo", "args": ["vid"]},
    "vc": {"moduleName": "FakeVideo", "rewardType": "click", "args": ["vid2"]},
    "gone": {"moduleName": "NoSuchNetwork", "args": ["x"]},
    "never": {"exp": "dtidnever.sc", "moduleName": "FakeInter", "args": ["u3"]}
  },
  "advSlots": {
    "1": {"rcd": 30000, "subAids": [11, "12"], "schemes": [{"tids": ["t1", "t2"], "tidWeights": [100, 100]}]},
    "2": {"subAids": [], "schemes": [{"tids": ["v1"]}]},
    "3": {"subAids": [], "schemes": [{"tids": ["vc"]}]},
    "4": {"subAids": [], "schemes": [{"tids": ["never", "gone"]}]},
    "5": {"schemes": [{"tids": ["t2"]}]},
    "6": {"subAids": [], "schemes": [{"exp": "dtidt2.sc", "tids": ["t2"]}]}
  }
})";
}  // namespace

class AdStrategyTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        FakeAd::plays().clear();
        KVModuleRegistry::registerModule<FakeAdModule>("FakeAdModule");
        KVModuleRegistry::registerModule<FakeChannel>("FakeChannel");
        config = offlineConfig("FakeChannel");
        config["s_common_close_rixa"] = true;
        // The list goes in as JSON text inside a string value, not as a nested object.
        config["t_sdk_rixa_default_rixa"] = Json{{"o_sdk_adv_show_list", kAdList}};
        ASSERT_TRUE(start());
        now_ += 1000;  // past the launch cool-down
    }
    void TearDown() override {
        // The registrations would otherwise outlive this fixture and be visible to later tests in
        // the same process.
        KVModuleRegistry::unregister(KVModuleRegistry::fullName("FakeAdModule"));
        KVModuleRegistry::unregister(KVModuleRegistry::fullName("FakeChannel"));
        SdkTest::TearDown();
    }
    struct Outcome {
        int calls = 0;
        // Starting at ongoing with zero calls lets a test tell an unanswered request from a
        // finished one.
        KVAdvItem::ItemState state = KVAdvItem::ItemState::ongoing;
        std::vector<std::string> errors;
    };
    std::shared_ptr<Outcome> open(const std::string& advId) {
        // The callback holds its own reference, because it can run long after open() has returned,
        // for example when a video is closed.
        auto o = std::make_shared<Outcome>();
        KVAdvManager::openAdv(advId, Json{{"advId", advId}}, [o](KVAdvItem& item) {
            ++o->calls;
            o->state = item.state;
            // Cleared first, so the list reflects the latest callback and not a sum over several.
            o->errors.clear();
            for (auto& e : item.errStack()) o->errors.push_back(e.errMsg());
        });
        return o;
    }
    static bool has(const Outcome& o, const std::string& part) {
        for (auto& e : o.errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(AdStrategyTest, UnknownPointFailsAtOnce) {
    auto o = open("404");
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(o->state, KVAdvItem::ItemState::fail);
    EXPECT_TRUE(has(*o, "该广告位【404】未配置广告"));
}

TEST_F(AdStrategyTest, FirstTemplateIsTriedFirstThenTheNextAndTheSlotCoolsDown) {
    auto o = open("1");
    // The failure of refuse1 stays inside the slot: the next template is played and the caller
    // hears of one success.
    EXPECT_EQ(FakeAd::plays(), (std::vector<std::string>{"refuse1", "u2"}));
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(o->state, KVAdvItem::ItemState::success);
    // Still open: a second request for the same id fails, the first goes on.
    auto again = open("1");
    EXPECT_TRUE(has(*again, "已有广告请求中或正在展示"));
    KVAdvManager::closeAdv("1", false);
    EXPECT_EQ(o->calls, 1);  // closing after the reward answers nothing more
    // An alias is admitted but meets the cool-down of the same slot.
    now_ += 10000;
    // The slot was used 10 s ago and its cool-down is 30 s, so the alias is refused. After 25 s
    // more, 35 s have passed and alias 12 succeeds, which also shows that the refused attempt did
    // not restart the cool-down.
    auto alias = open("11");
    EXPECT_TRUE(has(*alias, "该广告位【11】处在CD中"));
    now_ += 25000;
    auto later = open("12");
    EXPECT_EQ(later->state, KVAdvItem::ItemState::success);
}

TEST_F(AdStrategyTest, VideoRewardsOnAnUnskippedCloseOnlyAndClickTemplatesOnClick) {
    auto o = open("2");
    EXPECT_EQ(o->calls, 0);  // shown, not yet rewarded
    // The second argument says whether the ad was watched to its end; true is what releases the
    // reward of a video.
    KVAdvManager::closeAdv("2", true);
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(o->state, KVAdvItem::ItemState::success);
    // A rewarded play also raises counters, one under the template id v1 and one under the ad
    // type, of the kind that exp conditions read.
    EXPECT_EQ(KVAdvExpManager::Instance().getStoreValue("dtidv1.mcc"), 1);
    EXPECT_EQ(KVAdvExpManager::Instance().getStoreValue("datypevideo.sc"), 1);

    auto c = open("3");
    EXPECT_EQ(c->calls, 0);
    KVAdvManager::clickAdv("3");
    EXPECT_EQ(c->calls, 0);  // the fake unit does not report clicks from clickAdv
    // Without a reported click this template has earned nothing, so closing it ends the request as
    // a failure.
    KVAdvManager::closeAdv("3", false);
    EXPECT_EQ(c->calls, 1);
    EXPECT_EQ(c->state, KVAdvItem::ItemState::fail);
    EXPECT_TRUE(has(*c, "广告已经关闭"));
}

TEST_F(AdStrategyTest, FalseConditionsAndMissingProvidersFallThroughToFailure) {
    // The counter dtidnever.sc was never raised, so its condition is false, and the other template
    // has no provider. The reasons from template and scheme level all arrive in one error stack.
    auto o = open("4");
    EXPECT_EQ(o->state, KVAdvItem::ItemState::fail);
    EXPECT_TRUE(has(*o, "该模板 calcExp false exp:dtidnever.sc"));
    EXPECT_TRUE(has(*o, "该模板 所有广告对象都不可用"));
    EXPECT_TRUE(has(*o, "该策略 所有模板都不可用"));
    EXPECT_TRUE(logged("没有该广告模块 NoSuchNetwork"));
    // An empty subAids list is fine but a missing one is not: point 5 is refused as not
    // initialised, while point 6 gets as far as its scheme condition.
    auto noAliases = open("5");
    EXPECT_TRUE(has(*noAliases, "该广告位【5】未初始化成功"));
    auto schemeExp = open("6");
    EXPECT_TRUE(has(*schemeExp, "该策略 calcExp false exp:dtidt2.sc"));
}

TEST_F(AdStrategyTest, AFailureAfterTheRewardSendsNoSecondResult) {
    auto o = open("1");
    ASSERT_EQ(o->state, KVAdvItem::ItemState::success);
    // The provider now reports a failure of the ad that already rewarded.
    auto slot = KVAdvManager::Instance().slot("1");
    ASSERT_TRUE(slot);
    KVSDK::KVAdvManager& m = KVAdvManager::Instance();
    // Asking again with the same module, unit and load type is meant to give the object that has
    // just played. The check on dele confirms that it is still attached to a listener.
    auto obj = m.createObject("FakeInter", "u2", KVAdvEnum::LoadType::ordinary);
    ASSERT_TRUE(obj && obj->dele.lock());
    obj->kv_showFailed(KVError(0, "late failure", ""));
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(o->state, KVAdvItem::ItemState::success);
    // The late failure still frees the ad point, although the caller is not told again.
    EXPECT_FALSE(m.isPlaying("1"));
}

TEST_F(AdStrategyTest, CappedPickNeverReachesACandidateBehindOneHundred) {
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 600; ++i) {
        // The first two weights add up to 120, which is already past 100, so the third candidate
        // can't be drawn. If all weights are zero there is nothing to pick and the result is -1.
        int p = KVAdvTemplate::pickCapped({60, 60, 60});
        ASSERT_GE(p, 0);
        ++counts[p];
    }
    EXPECT_EQ(counts[2], 0);
    EXPECT_GT(counts[1], counts[0]);
    EXPECT_EQ(KVAdvTemplate::pickCapped({0, 0}), -1);
}

TEST_F(AdStrategyTest, OpenAdvCommandAnswersThroughTheCoreAfterSetVersion) {
    // Dropped rather than held back, so no answer turns up even after setVersion.
    send("/c/openAdv", Json{{"advId", "1"}, {"userData", "u"}});  // before the version: no handler
    send("/c/setVersion", nullptr);
    step(0.2);
    EXPECT_TRUE(repliesNamed("/c/openAdvResult").empty());
    // userData is itself JSON text and has to come back unchanged, inner quotes included.
    send("/c/openAdv", Json{{"advId", "2"}, {"userData", "{\"advName\":\"free_energy\"}"}, {"type", "v"}});
    send("/c/closeAdv", Json{{"advId", "2"}, {"closeType", 1}});
    step(0.2);
    auto r = repliesNamed("/c/openAdvResult");
    ASSERT_EQ(r.size(), 1u);
    // Comparing the dumped text pins the order of the fields as well as their values.
    EXPECT_EQ(
        r[0].dump(),
        R"({"code":1,"msg":"成功","advId":"2","tag":"2","userData":"{\"advName\":\"free_energy\"}","type":"v","rewardType":""})");
    EXPECT_EQ(repliesNamed("/c/closeAdvResult").size(), 1u);
}
