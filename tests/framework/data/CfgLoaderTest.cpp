/*
 * Runs the table loader on the shipped asset and on small inline JSON texts, then checks what the
 * db accessors give back. CfgLoader parses a text into the tables behind db::_allDbs, and the
 * get_* functions answer from there with a pointer, or null. That state is static, so the fixture
 * clears it around each test and a test has to load before it can read rows. Log and event
 * captures record the side effects: warnings about bad data, and the order of the finish event and
 * the init callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/CfgLoader.h"
#include "framework/data/CfgTestSupport.h"
#include "framework/data/db.h"

namespace {

class CfgLoaderTest : public ::testing::Test {
  protected:
    // Without this reset, the null checks made before loading would depend on which test ran
    // earlier.
    void SetUp() override { CfgLoader::reset(); }
    void TearDown() override { CfgLoader::reset(); }
};

TEST_F(CfgLoaderTest, ShippedFileLoadsEveryTable) {
    ASSERT_TRUE(CfgLoader::loadFromSource()) << CfgLoader::lastError();
    std::vector<std::string> empty;
// GR_CFG_TABLES calls one of these three macros for a table according to its kind. The # turns the
// table name into text, so one failure message can list all the empty tables instead of stopping
// at the first.
#define GR_CHECK_KEYED(table, key) \
    if (db::get_##table##_map()->empty()) empty.push_back(#table);
#define GR_CHECK_GROUPED(table, key, index) GR_CHECK_KEYED(table, key)
#define GR_CHECK_LIST(table) \
    if (db::get_##table##_arr()->empty()) empty.push_back(#table);
    GR_CFG_TABLES(GR_CHECK_KEYED, GR_CHECK_GROUPED, GR_CHECK_LIST)
#undef GR_CHECK_KEYED
#undef GR_CHECK_GROUPED
#undef GR_CHECK_LIST
    EXPECT_TRUE(empty.empty()) << "empty tables: " << ::testing::PrintToString(empty);
}

TEST_F(CfgLoaderTest, ShippedFileHoldsTheRowsTheGameNeeds) {
    ASSERT_TRUE(CfgLoader::loadFromSource()) << CfgLoader::lastError();
    for (const char* name : db::ADV_DB_ADVNAME::all) EXPECT_TRUE(db::get_adv_db(name)) << name;
    for (const char* id : {"1", "2", "3", "4", "5", "10", "11", "12", "13", "20", "30", "40", "50", "51"})
        EXPECT_TRUE(db::get_item_db(id)) << "item " << id;
    EXPECT_EQ(db::get_item_add_sub_statis_db_arr()->size(), 9u);
    EXPECT_TRUE(db::get_di_fu_stage_db(1));
    EXPECT_TRUE(db::get_super_gun_db(1));
    for (int id = 1; id <= 4; ++id) EXPECT_TRUE(db::get_help_npc_db(id)) << "captive " << id;
    for (int id = 1; id <= 7; ++id) EXPECT_TRUE(db::get_stove_item_db(id)) << "wheel " << id;
    // The default remote switches play these stages in their B variant.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) EXPECT_TRUE(db::get_stage_b_db(id)) << id;
    EXPECT_GE(db::get_stage_db_map()->size(), 20u);
    bool anyLoop = false;
    for (const auto& [id, row] : *db::get_stage_db_map()) anyLoop = anyLoop || row.bLoopStage;
    EXPECT_TRUE(anyLoop);
    EXPECT_TRUE(db::get_role_level_up_db(0)) << "role level 0 must exist (point 0)";
    EXPECT_EQ(db::get_role_level_up_db(0)->point, 0);
    EXPECT_TRUE(db::get_guide_db("100"));
    for (const char* id :
         {"1",     "10002", "10003", "10005", "10007", "10008", "10009", "10010", "10012", "10014", "10016",
          "10017", "10023", "10040", "10041", "10042", "10043", "10045", "10048", "10052", "10053", "10054",
          "10055", "10056", "10057", "10058", "10059", "10060", "10061", "10062", "10063", "10064", "10066"})
        EXPECT_TRUE(db::get_sound_db(id)) << "sound " << id;

    // Challenge stages are "1".."N" then the two bonus rows.
    auto keys = db::get_challenge_stage_db_map()->keys();
    // Two bonus rows plus at least one numbered stage. It is an ASSERT because the next line
    // computes size() - 2 in an unsigned type, which would wrap on a shorter list.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[keys.size() - 2], "1001");
    EXPECT_EQ(keys.back(), "1002");
    // Adding 2 to i rather than subtracting from size() avoids unsigned wrap. With five keys, i
    // runs from 0 to 2 and expects "1", "2" and "3".
    for (size_t i = 0; i + 2 < keys.size(); ++i) EXPECT_EQ(keys[i], std::to_string(i + 1));
    EXPECT_TRUE(db::get_challenge_stage_b_db(1));
    EXPECT_TRUE(db::get_challenge_mao_shan_stage_db(2001));
    EXPECT_TRUE(db::get_challenge_ad_got_equip_config_db(1));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(db::get_challenge_bullet_db(k)) << k;
        EXPECT_TRUE(db::get_challenge_bullet_level_db(k, 0)) << k;
    }
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(db::get_challenge_bless_db(k)) << k;
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(db::get_challenge_sign_db(k)) << k;
}

TEST_F(CfgLoaderTest, WheelSpecialRowsComeLastSoPickedPositionsAreTheirOwnIds) {
    ASSERT_TRUE(CfgLoader::loadFromSource());
    int position = 0;
    bool seenSpecial = false;
    for (const auto& [id, row] : *db::get_stove_item_db_map()) {
        if (row.bSpecial) {
            seenSpecial = true;
            continue;
        }
        EXPECT_FALSE(seenSpecial) << "non-special row " << id << " after a special one";
        // position counts just the ordinary rows and is raised before the comparison, so the first
        // must have id "1" and the second "2". A special row between "2" and "3" would already
        // fail row "3" through seenSpecial.
        EXPECT_EQ(id, std::to_string(++position));
    }
}

TEST_F(CfgLoaderTest, AccessorsAnswerNullBeforeLoadingAndForMissingKeys) {
    // The fixture has just reset the loader, so no tables exist: map, keyed, list and grouped
    // lookups each have to answer null here.
    EXPECT_EQ(db::get_stage_db_map(), nullptr);
    EXPECT_EQ(db::get_stage_db("1"), nullptr);
    EXPECT_EQ(db::get_item_add_sub_statis_db(0), nullptr);
    EXPECT_EQ(db::get_challenge_drop_db("1", 0), nullptr);

    ASSERT_TRUE(CfgLoader::loadFromText(R"({
        "stage_db": {"1": {"id": "1"}},
        "item_add_sub_statis_db": [{"bAddItem": true}, {"bAddItem": false}],
        "challenge_drop_db": {"7": [{"id": "7", "equipId": 11}, {"id": "7", "equipId": 12}]}
    })"));
    EXPECT_TRUE(db::get_stage_db("1"));
    EXPECT_EQ(db::get_stage_db("2"), nullptr);
    EXPECT_EQ(db::get_stage_db(""), nullptr);
    struct Case {
        const char* group;
        long long index;
        int equipId;  // 0: null expected
    };
    // Group "7" has two rows, so 0 and 1 hit while -1 and 2 fall just outside either end; group
    // "8" does not exist at all.
    for (const Case& c :
         {Case{"7", 0, 11}, Case{"7", 1, 12}, Case{"7", -1, 0}, Case{"7", 2, 0}, Case{"8", 0, 0}}) {
        const auto* row = db::get_challenge_drop_db(c.group, c.index);
        if (c.equipId == 0) {
            EXPECT_EQ(row, nullptr) << c.group << "/" << c.index;
        } else {
            ASSERT_TRUE(row) << c.group << "/" << c.index;
            EXPECT_EQ(row->equipId, c.equipId);
        }
    }
    EXPECT_TRUE(db::get_item_add_sub_statis_db(1));
    EXPECT_EQ(db::get_item_add_sub_statis_db(2), nullptr);
    EXPECT_EQ(db::get_item_add_sub_statis_db(-1), nullptr);
    // A table the asset lacks is there and empty.
    ASSERT_TRUE(db::get_gun_db_map());
    EXPECT_TRUE(db::get_gun_db_map()->empty());
}

TEST_F(CfgLoaderTest, TableAndGroupOrderIsFileOrder) {
    ASSERT_TRUE(CfgLoader::loadFromText(R"({
        "stage_db": {"2": {}, "10": {}, "1": {}},
        "challenge_bullet_level_db": {"1": [{"level": 3}, {"level": 1}, {"level": 2}]}
    })"));
    // Sorting as text would give 1, 10, 2 and sorting as numbers 1, 2, 10, so neither kind of
    // sorted container could pass this.
    EXPECT_EQ(db::get_stage_db_map()->keys(), (std::vector<std::string>{"2", "10", "1"}));
    std::vector<int> levels;
    for (const auto& row : *db::get_challenge_bullet_level_db_map()->get("1")) levels.push_back(row.level);
    EXPECT_EQ(levels, (std::vector<int>{3, 1, 2}));
}

TEST_F(CfgLoaderTest, MissingMembersReadZeroAndWrongTypedMembersReadDefaultWithALogLine) {
    CfgLogCapture log;
    ASSERT_TRUE(CfgLoader::loadFromText(R"({
        "item_db": {"2": {"id": "2", "initCount": 200}, "3": {"id": "3"}},
        "stage_db": {"1": {"id": "1", "hitInitAddScore": "5", "bLoopStage": 1, "skyId": 2.5,
                           "enemyScore": 3.0, "gunDbId": 4, "freePrize": [1, "x"], "adPrize": [7, 8],
                           "limitScore": 4000000000, "unknownColumn": 1, "passRewardCount": null}}
    })"));
    const auto* coin = db::get_item_db("2");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->initCount, 200);
    EXPECT_EQ(coin->initCountByRixaIdx, 0);
    const auto* energy = db::get_item_db("3");
    EXPECT_EQ(energy->initCount, 0);
    EXPECT_EQ(energy->name, "");
    EXPECT_TRUE(energy->partList.empty());

    const auto* s = db::get_stage_db("1");
    ASSERT_TRUE(s);
    // Table columns are strict: the text "5" is not converted to 5 but leaves the default, and
    // likewise 2.5 is not cut to 2 for skyId.
    EXPECT_EQ(s->hitInitAddScore, 0);
    EXPECT_FALSE(s->bLoopStage);
    EXPECT_EQ(s->skyId, 0);
    EXPECT_EQ(s->enemyScore, 3);  // a whole number with a fraction part is still an integer
    EXPECT_EQ(s->gunDbId, "");
    // One wrong element costs the whole list: the result is empty, not {1}.
    EXPECT_TRUE(s->freePrize.empty());
    EXPECT_EQ(s->adPrize, (std::vector<int>{7, 8}));
    // 4000000000 is beyond the 32-bit maximum of 2147483647; the column falls back to 0 instead of
    // wrapping or being clamped.
    EXPECT_EQ(s->limitScore, 0);
    // A null counts as a missing member, which is why no log line is expected for it below.
    EXPECT_EQ(s->passRewardCount, 0);
    // A log line names table, row key and column, such as stage_db[1].skyId, so a bad cell can be
    // found in the asset.
    for (const char* col : {"hitInitAddScore", "bLoopStage", "skyId", "gunDbId", "freePrize", "limitScore"})
        EXPECT_TRUE(log.has(std::string("stage_db[1].") + col)) << col;
    EXPECT_FALSE(log.has("unknownColumn"));
    EXPECT_FALSE(log.has("passRewardCount"));
    EXPECT_FALSE(log.has("enemyScore"));
}

TEST_F(CfgLoaderTest, BannerAndInterstitialRowsJoinTheAdvertisementTable) {
    CfgLogCapture log;
    ASSERT_TRUE(CfgLoader::loadFromText(R"({
        "adv_db": {"free_energy": {"advName": "free_energy", "advType": "video", "defaultRate": 50}},
        "adv_banner_int_db": {
            "banner_PanelGame": {"advName": "banner_PanelGame", "rewardItemId": 1, "rewardAmount": 2,
                "advId": "u1", "advType": "banner", "defaultRate": 100, "rixaKey": "ad_banner_ratios",
                "rixaIndex": 4, "rixaCdKey": "cd", "rixaCdIndex": 5, "rixaCountKey": "cnt", "rixaCountIndex": 6,
                "pauseSound": true, "tag": "t", "desc": "d"},
            "free_energy": {"advName": "free_energy", "advType": "banner", "defaultRate": 7}}
    })"));
    const auto* merged = db::get_adv_db("banner_PanelGame");
    const auto* source = db::get_adv_banner_int_db("banner_PanelGame");
    ASSERT_TRUE(merged);
    ASSERT_TRUE(source);
    // Comparing the written-out rows also covers columns that have no check of their own here, so
    // one forgotten while copying would show up.
    EXPECT_EQ(db::cfgWriteRow(*merged), db::cfgWriteRow(*source));
    EXPECT_EQ(merged->rixaIndex, 4);
    EXPECT_TRUE(merged->pauseSound);
    // A clashing key keeps the advertisement table's own row, and says so.
    EXPECT_EQ(db::get_adv_db("free_energy")->defaultRate, 50);
    EXPECT_TRUE(log.has("free_energy"));
    EXPECT_EQ(db::get_adv_db_map()->keys(), (std::vector<std::string>{"free_energy", "banner_PanelGame"}));
}

TEST_F(CfgLoaderTest, InitReportsAfterTheFinishEventAndASecondInitReportsAgain) {
    std::vector<std::string> order;
    // Events and callback results go into the same vector, which is what makes their relative
    // order visible.
    CfgNotifyCapture notes(&order);
    std::string text = R"({"stage_db": {"1": {"id": "1"}}})";
    CfgLoader::init(&text, [&](bool ok) { order.push_back(ok ? "ok" : "fail"); });
    EXPECT_EQ(order, (std::vector<std::string>{"CFG_LOAD_FINISH", "ok"}));
    EXPECT_TRUE(CfgLoader::loaded);
    order.clear();
    // No text is given this time, yet the result is ok because the tables from the first call are
    // still there.
    CfgLoader::init(nullptr, [&](bool ok) { order.push_back(ok ? "ok" : "fail"); });
    EXPECT_EQ(order, (std::vector<std::string>{"CFG_LOAD_FINISH", "ok"}));
    EXPECT_TRUE(db::get_stage_db("1"));
}

TEST_F(CfgLoaderTest, MissingOrBrokenAssetReportsFalseWithAReason) {
    CfgLogCapture log;
    CfgNotifyCapture notes;
    std::vector<bool> results;
    // With no text and no tables the result is false, but the load still counts as finished:
    // loaded turns true and the finish event goes out. Code that waits for loaded must therefore
    // also check that there are tables.
    CfgLoader::init(nullptr, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(CfgLoader::loaded);
    EXPECT_EQ(db::_allDbs, nullptr);
    EXPECT_EQ(notes.events, std::vector<std::string>{"CFG_LOAD_FINISH"});

    CfgLoader::reset();
    results.clear();
    std::string broken = R"({"stage_db": {"1": {"id": "1"},})";
    CfgLoader::init(&broken, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_NE(CfgLoader::lastError().find("does not parse"), std::string::npos);
    EXPECT_TRUE(log.has("does not parse"));
    EXPECT_EQ(db::_allDbs, nullptr);

    // A later broken text leaves tables already loaded in place.
    ASSERT_TRUE(CfgLoader::loadFromText(R"({"stage_db": {"1": {"id": "1"}}})"));
    // The array is valid JSON but not an object of tables. Both bad texts are refused without
    // touching the live tables.
    EXPECT_FALSE(CfgLoader::loadFromText("[1, 2]"));
    EXPECT_FALSE(CfgLoader::loadFromText(""));
    EXPECT_TRUE(db::get_stage_db("1"));
}

TEST_F(CfgLoaderTest, BadTableShapesAndRowsAreSkippedNotFatal) {
    CfgLogCapture log;
    ASSERT_TRUE(CfgLoader::loadFromText(R"({
        "stage_db": [1, 2],
        "gun_db": {"1": {"id": "1", "gunLevel1": 5}, "2": "oops"},
        "challenge_drop_db": {"1": {"id": "1"}, "2": [{"id": "2", "weight": 3}, 7]},
        "item_add_sub_statis_db": [{"bAddItem": true}, 5, {"bAddItem": true}]
    })"));
    // A table of the wrong shape ends up empty, not null, so callers can still iterate over it.
    EXPECT_TRUE(db::get_stage_db_map()->empty());
    EXPECT_EQ(db::get_gun_db_map()->size(), 1u);
    // Group "1" is a single object where a list of rows is needed, so it has no row to give, while
    // group "2" keeps its good first row.
    EXPECT_EQ(db::get_challenge_drop_db("1", 0), nullptr);
    EXPECT_EQ(db::get_challenge_drop_db("2", 0)->weight, 3);
    EXPECT_EQ(db::get_challenge_drop_db("2", 1), nullptr);
    // List rows keep their positions: row 2 still belongs to reason 2.
    EXPECT_FALSE(db::get_item_add_sub_statis_db(1)->bAddItem);
    EXPECT_TRUE(db::get_item_add_sub_statis_db(2)->bAddItem);
    EXPECT_TRUE(log.has("stage_db"));
    EXPECT_TRUE(log.has("gun_db[2]"));
}

}  // namespace
