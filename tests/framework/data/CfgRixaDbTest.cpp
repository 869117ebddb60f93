#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/data/CfgLoader.h"
#include "framework/data/CfgTestSupport.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"

using db::rixa_db;

namespace {

class RixaDbTest : public ::testing::Test {
  protected:
    void SetUp() override { rixa_db::resetDefaults(); }
    void TearDown() override {
        rixa_db::resetDefaults();
        rixa_db::onApplied = nullptr;
    }
};

// Every field answers to its own name (a remote record reaches it so) and a reset brings back its default.
TEST_F(RixaDbTest, EveryFieldAnswersToItsNameAndAResetBringsItsDefaultBack) {
    const auto& f = rixa_db::fields();
    ASSERT_EQ(f.size(), 120u);
    // The remote record's names, first, tenth and last of the declaration order.
    EXPECT_STREQ(f.front().name, "ad_interstitial_switchs");
    EXPECT_STREQ(f[9].name, "ad_inst_cd");
    EXPECT_STREQ(f.back().name, "b_show_mao_shan");
    using Value = std::variant<db::cfg_int, db::cfg_float, db::cfg_bool, db::cfg_text, db::cfg_ints,
                               db::cfg_floats, db::cfg_texts>;
    auto valueOf = [](const rixa_db::Ref& r) { return std::visit([](auto* p) { return Value(*p); }, r); };
    std::vector<Value> defaults;
    for (const auto& field : f) {
        const auto* byName = rixa_db::field(field.name);
        ASSERT_NE(byName, nullptr) << field.name;
        EXPECT_EQ(byName->ref, field.ref) << field.name << " answers for another field";
        defaults.push_back(valueOf(field.ref));
    }
    // Every field changed at once, then reset.
    for (const auto& field : f)
        std::visit(
            [](auto* p) {
                using T = std::decay_t<decltype(*p)>;
                if constexpr (std::is_same_v<T, db::cfg_bool>)
                    *p = !*p;
                else if constexpr (std::is_same_v<T, db::cfg_text>)
                    *p += "x";
                else if constexpr (std::is_arithmetic_v<T>)
                    *p = *p + 7;
                else
                    p->emplace_back();
            },
            field.ref);
    for (size_t i = 0; i < f.size(); ++i) EXPECT_NE(valueOf(f[i].ref), defaults[i]) << f[i].name;
    rixa_db::resetDefaults();
    for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(valueOf(f[i].ref), defaults[i]) << f[i].name;
    // The advertisement rows name their lists through getIntList: only int lists answer.
    EXPECT_EQ(rixa_db::getIntList("ad_video_cds"), &rixa_db::ad_video_cds);
    EXPECT_EQ(rixa_db::getIntList("ad_inst_cd"), nullptr);
    EXPECT_EQ(rixa_db::getIntList("nope"), nullptr);
}

// What the defaults do for the shipped tables, before any remote record arrives.
TEST_F(RixaDbTest, TheDefaultsServeTheShippedTables) {
    ASSERT_TRUE(CfgLoader::loadFromSource()) << CfgLoader::lastError();
    // Every advertisement row's rate, cool-down and cap slot lies inside its list; video points show
    // nowhere until a remote record gives them rates.
    EXPECT_EQ(rixa_db::ad_video_ratios, std::vector<int>(21, 0));
    EXPECT_EQ(rixa_db::ad_interstitial_ratios.size(), 82u);
    auto inRange = [](const std::string& key, int index, const std::string& row) {
        if (key.empty()) return;
        const auto* list = rixa_db::getIntList(key);
        ASSERT_NE(list, nullptr) << row << " names " << key;
        EXPECT_LT(index, static_cast<int>(list->size())) << row << " reads " << key;
    };
    auto rowsInRange = [&](const auto* t) {
        ASSERT_TRUE(t);
        for (const auto& [k, row] : *t) {
            inRange(row.rixaKey, row.rixaIndex, k);
            inRange(row.rixaCdKey, row.rixaCdIndex, k);
            inRange(row.rixaCountKey, row.rixaCountIndex, k);
        }
    };
    rowsInRange(db::get_adv_db_map());
    rowsInRange(db::get_adv_banner_int_db_map());
    // The item caps: 1-based slots of item_max_counts (30 energy, 30 challenge energy, 5 sweeps, 2 daily
    // challenges, 3 weapon shows).
    EXPECT_EQ(rixa_db::item_max_counts, (std::vector<int>{30, 30, 5, 2, 3}));
    for (const auto& [k, row] : *db::get_auto_increase_db_map())
        EXPECT_LE(row.maxCheckRixaIdx, static_cast<int>(rixa_db::item_max_counts.size())) << k;
    for (const auto& [k, row] : *db::get_item_db_map())
        EXPECT_LE(row.initCountByRixaIdx, static_cast<int>(rixa_db::item_max_counts.size())) << k;
    // The B variants served by default are rows of stage_b_db, and b_stage_b switches them on.
    EXPECT_EQ(rixa_db::stage_b_switchs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}));
    for (int id : rixa_db::stage_b_switchs) EXPECT_NE(db::get_stage_b_db(id), nullptr) << id;
    EXPECT_EQ(rixa_db::b_stage_b, 1);
    // Half a second between interstitials; payments on unless the channel says otherwise.
    EXPECT_FLOAT_EQ(rixa_db::ad_inst_cd, 0.5f);
    EXPECT_TRUE(rixa_db::isPayEnabled);
    CfgLoader::reset();
}

TEST_F(RixaDbTest, RemoteValuesOverwriteByNameAndType) {
    CfgLogCapture log;
    ASSERT_TRUE(rixa_db::apply(R"({
        "ad_inst_cd": "2.5",
        "ad_banner_switchs": "1;3;5",
        "ad_interstitial_switchs": "",
        "stage_b_switchs": 7,
        "b_stage_b": "abc",
        "ad_banner_refresh_cd": " 25 ",
        "native_insert_mode": 3,
        "s_kefu_text": "客服QQ 123",
        "isThirdExit": true,
        "challenge_shop_refresh_time": "0;;x;4",
        "ad_video_ratios": [100, "50", 0],
        "b_show_mao_shan": false,
        "no_such_field": 1
    })"));
    EXPECT_FLOAT_EQ(rixa_db::ad_inst_cd, 2.5f);
    EXPECT_EQ(rixa_db::ad_banner_switchs, (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(rixa_db::ad_interstitial_switchs.empty());
    EXPECT_EQ(rixa_db::stage_b_switchs, std::vector<int>{7});
    EXPECT_EQ(rixa_db::b_stage_b, 0);
    EXPECT_EQ(rixa_db::ad_banner_refresh_cd, 25);
    EXPECT_EQ(rixa_db::native_insert_mode, 3);
    EXPECT_EQ(rixa_db::s_kefu_text, "客服QQ 123");
    EXPECT_TRUE(rixa_db::isThirdExit);
    EXPECT_EQ(rixa_db::challenge_shop_refresh_time, (std::vector<int>{0, 0, 0, 4}));
    EXPECT_EQ(rixa_db::ad_video_ratios, (std::vector<int>{100, 50, 0}));
    EXPECT_EQ(rixa_db::b_show_mao_shan, 0);  // a JSON boolean for a number reads as 0 or 1
    // Values that had to be bent to their field's type are said; the others are not.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.has("rixa字段[b_stage_b]: \"abc\" is not a whole number, taken as 0"));
    EXPECT_TRUE(log.has("rixa字段[challenge_shop_refresh_time]: \"\" is not a whole number"));
    EXPECT_TRUE(log.has("rixa字段[b_show_mao_shan]: a boolean"));
}

// A remote value of the wrong type is still converted leniently, and said once per key.
TEST_F(RixaDbTest, WrongTypedValuesAreSaidOncePerKey) {
    struct Case {
        const char* key;
        const char* value;  // JSON
        bool said;
    } cases[] = {
        {"ad_inst_cd", R"("fast")", true},
        {"ad_inst_cd", R"(" 1.5 ")", false},
        {"b_stage_b", R"("2.5")", true},
        {"b_stage_b", "true", true},
        {"b_stage_b", "3", false},
        {"ad_banner_switchs", R"("1;x")", true},
        {"ad_banner_switchs", R"([1, "y"])", true},
        {"ad_banner_switchs", "false", true},
        {"ad_banner_switchs", R"("")", false},
        {"egg_dialog", R"("1;2;3;4;5")", false},
    };
    for (const auto& c : cases) {
        rixa_db::resetDefaults();
        CfgLogCapture log;
        std::string text = std::string("{\"") + c.key + "\": " + c.value + "}";
        ASSERT_TRUE(rixa_db::apply(text));
        EXPECT_EQ(log.has(std::string("rixa字段[") + c.key + "]: "), c.said) << text;
    }
    rixa_db::resetDefaults();
    CfgLogCapture log;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rixa_db::apply(R"({"b_stage_b": "on", "ad_banner_refresh_cd": "x"})"));
    EXPECT_EQ(rixa_db::b_stage_b, 0);
    EXPECT_EQ(rixa_db::ad_banner_refresh_cd, 0);
    EXPECT_EQ(log.lines.size(), 2u);  // one line per key, not per configuration
}

TEST_F(RixaDbTest, WrongTypesForFlagsAndTextsWarnAndKeepTheValue) {
    CfgLogCapture log;
    rixa_db::isShareEnabled = true;  // as the channel set it
    ASSERT_TRUE(rixa_db::apply(R"({"isShareEnabled": 1, "s_kefu_text": 5, "ad_btn_mode": {"a": 1},
                                   "isAbout": "true", "b_enter_challenge": "1"})"));
    EXPECT_TRUE(rixa_db::isShareEnabled);
    EXPECT_EQ(rixa_db::s_kefu_text, "");
    EXPECT_EQ(rixa_db::ad_btn_mode, 0);
    EXPECT_FALSE(rixa_db::isAbout);
    EXPECT_EQ(rixa_db::b_enter_challenge, 1);  // the other keys still apply
    EXPECT_TRUE(log.has("解析rixa字段[isShareEnabled]失败"));
    EXPECT_TRUE(log.has("解析rixa字段[s_kefu_text]失败"));
    EXPECT_TRUE(log.has("解析rixa字段[ad_btn_mode]失败"));
    EXPECT_TRUE(log.has("解析rixa字段[isAbout]失败"));
}

TEST_F(RixaDbTest, ShortRemoteListsReadAtFixedPositionsAreFilledFromTheDefault) {
    CfgLogCapture log;
    ASSERT_TRUE(
        rixa_db::apply(R"({"egg_dialog": "50;5", "item_max_counts": "40", "share_btn_switchs": "0;0;1",
                                   "ad_banner_switchs": "2"})"));
    EXPECT_EQ(rixa_db::egg_dialog, (std::vector<int>{50, 5, 3, 10, 20}));
    EXPECT_EQ(rixa_db::item_max_counts, (std::vector<int>{40, 30, 5, 2, 3}));
    EXPECT_EQ(rixa_db::share_btn_switchs, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(rixa_db::ad_banner_switchs, std::vector<int>{2});  // a switch list is not filled up
    EXPECT_TRUE(log.has("egg_dialog"));
    EXPECT_EQ(rixa_db::listAt(rixa_db::item_max_counts, 4, -1), 3);
    EXPECT_EQ(rixa_db::listAt(rixa_db::item_max_counts, 5, -1), -1);
    EXPECT_EQ(rixa_db::listAt(rixa_db::item_max_counts, -1, -1), -1);
}

TEST_F(RixaDbTest, ATextThatIsNotAnObjectChangesNothing) {
    for (const char* text : {R"({"b_stage_b": "0", "ad_inst_cd": )", "[1, 2]", "\"b_stage_b\"", "nonsense"}) {
        CfgLogCapture log;
        EXPECT_FALSE(rixa_db::apply(text)) << text;
        EXPECT_EQ(rixa_db::b_stage_b, 1) << text;
        EXPECT_TRUE(log.has("hot fix rixa [")) << text;
    }
    EXPECT_TRUE(rixa_db::apply(""));
}

TEST_F(RixaDbTest, HotfixRebuildsAdvertisingThenAnnouncesOnceEvenWhenTheTextFails) {
    std::vector<std::string> order;
    CfgNotifyCapture notes(&order);
    rixa_db::onApplied = [&] { order.push_back("rebuild b_stage_b=" + std::to_string(rixa_db::b_stage_b)); };
    rixa_db::hotfix(R"({"b_stage_b": "0"})");
    rixa_db::hotfix("{broken");
    rixa_db::hotfix("");
    EXPECT_EQ(order,
              (std::vector<std::string>{"rebuild b_stage_b=0", "SDK_RIXA_CHANGED", "rebuild b_stage_b=0",
                                        "SDK_RIXA_CHANGED", "rebuild b_stage_b=0", "SDK_RIXA_CHANGED"}));
}

TEST_F(RixaDbTest, RemoteKeysOverrideTheChannelCopy) {
    std::array<bool, 20> flags{};
    flags[2] = true;   // isShareEnabled
    flags[19] = true;  // isShowAgeLevelInfo
    rixa_db::applyChannel(flags, "12+");
    EXPECT_TRUE(rixa_db::isShareEnabled);
    EXPECT_TRUE(rixa_db::isShowAgeLevelInfo);
    EXPECT_FALSE(rixa_db::isPayEnabled);
    EXPECT_EQ(rixa_db::ageLevelInfo, "12+");
    rixa_db::apply(R"({"isShareEnabled": false})");
    EXPECT_FALSE(rixa_db::isShareEnabled);
}

}  // namespace
