/*
 * Checks the configuration checker on the shipped tables, on a fixture with known faults and on
 * small tables written inline. A check takes a JSON document or a file and returns a report with
 * errors, missing assets and partly staged columns. Asset lookup and template text come in as
 * optional arguments, so references and table shapes can be checked without any staged content.
 * The tests that need content write a small stage folder and remove it after the check. The same
 * rules against unendable runs are also tested through the loader, whose tables and refusals are
 * global and are reset after use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/data/CfgCheck.h"
#include "framework/data/CfgLoader.h"

namespace {

namespace fs = std::filesystem;

// Built from the source folder given at compile time, so the test does not depend on the working
// directory.
const std::string kFixture = std::string(GR_SOURCE_DIR) + "/tests/framework/data/fixtures/cfg_dangling.json";

// Matches a part of a line, so an expected text may leave out the rest of the message. The tests
// that want nothing extra compare the number of errors as well.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.find(part) != std::string::npos; });
}

TEST(CfgCheck, ShippedConfigurationHasNoDanglingReferences) {
    // Without a lookup for staged files this covers the tables alone, so it runs before any
    // content has been built.
    CfgCheck::Report r = CfgCheck::checkFile(CfgLoader::sourceAssetPath());
    EXPECT_TRUE(r.ok()) << ::testing::PrintToString(r.errors);
}

TEST(CfgCheck, FixtureFaultsAreEachReportedAndNothingElse) {
    CfgCheck::Report r = CfgCheck::checkFile(kFixture);
    for (const char* expected : {
             "stage_db[2].gunDbId: \"9\" is not in gun_db",
             "stage_db[3].id is \"4\"",
             "adv_db[free_energy].rixaCdKey: \"ad_inst_cd\" is not in rixa_db int lists",
             "adv_banner_int_db[banner_PanelMain]: key also in adv_db",
             "challenge_drop_db[1#1].equipId: \"1002\" is not in challenge_equip_db",
         })
        EXPECT_TRUE(contains(r.errors, expected)) << expected << " in " << ::testing::PrintToString(r.errors);
    // Five expected texts and five errors: together with the loop above this rules out false
    // alarms on the fixture's good rows.
    EXPECT_EQ(r.errors.size(), 5u) << ::testing::PrintToString(r.errors);
    // A file that cannot be read has to give an error. An empty report would pass as ok.
    EXPECT_EQ(CfgCheck::checkFile(kFixture + ".none").errors.size(), 1u);
}

TEST(CfgCheck, AssetKeysMustNameStagedFiles) {
    // The process id keeps runs that share the temporary folder from removing each other's files.
    fs::path stage = fs::temp_directory_path() / ("cfgcheck_stage_" + std::to_string(::getpid()));
    fs::create_directories(stage / "Assets/Game/res/prefab/stage");
    fs::create_directories(stage / "Assets/Game/sound");
    // Asset keys are paths below the stage root, starting with Assets/, so the files are laid out
    // in the same way. Their content plays no part in this check.
    std::ofstream(stage / "Assets/Game/res/prefab/stage/stage1.prefab") << "{}";
    std::ofstream(stage / "Assets/Game/sound/sfx_coin.wav") << "RIFF";
    CfgCheck::Report r = CfgCheck::checkFile(kFixture, CfgCheck::stagedAssets({stage.string()}));
    // Removed after the check has looked for the files and before the assertions, so a failure
    // leaves nothing behind. The report holds its own strings.
    fs::remove_all(stage);
    // Four keys are named by the tables: the two files written above are found, and the two listed
    // below are missing.
    EXPECT_EQ(r.assetKeys, 4);
    // Sorted so that the comparison does not depend on the order in which the tables are walked.
    std::sort(r.missingAssets.begin(), r.missingAssets.end());
    EXPECT_EQ(r.missingAssets, (std::vector<std::string>{
                                   "sky_box_db[1].matPath: Assets/Game/res/sky/sky_day.grmat",
                                   "stage_db[2].prefab: Assets/Game/res/prefab/stage/stage2.prefab",
                               }));
    // Stage 1's template is staged, so the stage templates' content exists and stage 2's is missing from it.
    EXPECT_EQ(r.partialAssets,
              std::vector<std::string>{"stage_db[2].prefab: Assets/Game/res/prefab/stage/stage2.prefab"});
}

// Once the content build has staged the game's files: every sound of the table is among them, and a column
// whose assets have partly arrived has them all. Columns with nothing staged yet are listed (their content
// lands with the modes that use them).
TEST(CfgCheck, ShippedConfigurationAgainstStagedContent) {
    std::string build = GR_BUILD_DIR;
    // Content is built separately, so a build without it skips this test instead of failing.
    if (!fs::exists(build + "/content_stage/Assets")) GTEST_SKIP() << "no staged content";
    CfgCheck::Report r =
        CfgCheck::checkFile(CfgLoader::sourceAssetPath(),
                            CfgCheck::stagedAssets({build + "/content_stage", build + "/content_sounds"}));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.partialAssets.empty()) << ::testing::PrintToString(r.partialAssets);
    // A missing sound fails the test, while other missing assets are just printed, since their
    // content may not be staged yet.
    for (const auto& m : r.missingAssets) {
        EXPECT_EQ(m.find("sound_db["), std::string::npos) << m;
        if (m.find("sound_db[") == std::string::npos) std::printf("missing asset: %s\n", m.c_str());
    }
    EXPECT_TRUE(CfgLoader::loadFromStage(build + "/content_stage")) << CfgLoader::lastError();
    // Nothing shipped is refused, and every stage template the rows name can carry its run.
    EXPECT_TRUE(CfgLoader::refusals().empty()) << CfgLoader::refused("challenge_stage_db");
    // The loader keeps its tables globally, so they are dropped here before the next test can see
    // them.
    CfgLoader::reset();
    // A second pass without the asset lookup but with the templates' text, which lets the check
    // look inside each staged stage template.
    CfgCheck::Report withTemplates = CfgCheck::checkFile(CfgLoader::sourceAssetPath(), nullptr,
                                                         CfgCheck::stagedText({build + "/content_stage"}));
    EXPECT_TRUE(withTemplates.ok()) << ::testing::PrintToString(withTemplates.errors);
}

}  // namespace

namespace {

// Challenge tables that break each shape rule once.
const char* kChallengeShapes = R"({
  "challenge_equip_db": {
    "1001": {"id": "1001", "pinLevel": 1, "type": 1, "equipType": 2, "maxLevel": 10},
    "1002": {"id": "1002", "pinLevel": 2, "type": 1, "equipType": 2, "maxLevel": 10},
    "1003": {"id": "1003", "pinLevel": 3, "type": 1, "equipType": 2, "maxLevel": 10},
    "1004": {"id": "1004", "pinLevel": 4, "bMaxPinLevel": true, "type": 1, "equipType": 2, "maxLevel": 10},
    "1011": {"id": "1011", "pinLevel": 2, "type": 4, "equipType": 1, "maxLevel": 10, "bOwnBaGuaJing": true,
             "baGuaJingPopShootNum": 3}
  },
  "challenge_role_atk_level_db": {"0": {"id": "0"}, "1": {"id": "1"}},
  "challenge_bless_db": {
    "1": {"id": "1", "needAdCount": 1, "addType": 1}, "2": {"id": "2", "needAdCount": 2, "addType": 2},
    "3": {"id": "3", "needAdCount": 3, "addType": 3}, "4": {"id": "4", "needAdCount": 4, "addType": 4},
    "5": {"id": "5", "needAdCount": 5, "addType": 1}, "6": {"id": "6", "needAdCount": 6, "addType": 2},
    "7": {"id": "7", "needAdCount": 7, "addType": 3}, "8": {"id": "8", "needAdCount": 9, "addType": 4},
    "9": {"id": "9", "needAdCount": 9, "addType": 1}, "10": {"id": "10", "needAdCount": 10, "addType": 2}
  },
  "challenge_stage_db": {
    "1": {"id": "1", "equipRewardArr": [1001, 1002, 1003, 1004]}, "2": {"id": "2", "bEasterEgg": true},
    "1001": {"id": "1001", "bEasterEgg": true}, "1002": {"id": "1002", "bEasterEgg": true}
  },
  "challenge_bullet_db": {"1": {"id": "1", "maxLevel": 2}},
  "challenge_bullet_level_db": {"1": [{"id": "1", "level": 1, "power": 10}, {"id": "1", "level": 2, "power": 12}]},
  "challenge_role_level_up_db": {"1": {"id": "1", "point": 5}},
  "challenge_reward_db": {"1": {"id": "1", "bRepeat": true, "weight": 5}, "2": {"id": "2", "bRepeat": true}},
  "challenge_shop_db": {"1": {"id": "1", "dropId": 1}, "2": {"id": "2", "dropId": 2}},
  "challenge_shop_drop_db": {
    "1": [{"id": "1", "equipId": 1001, "weight": 0}, {"id": "1", "equipId": 0, "weight": 10}],
    "2": [{"id": "2", "equipId": 0, "weight": 10}, {"id": "2", "equipId": 1002, "weight": 3}]
  },
  "challenge_shop_box_drop_db": {"1": [{"id": "1", "equipId": 0, "weight": 5}]},
  "challenge_sign_db": {"1": {"id": "1", "equipRewardArr": [1001, 1002, 1003]},
                        "2": {"id": "2", "equipRewardArr": [1001, 1001, 1002, 1003]}}
})";

// The inline tables mix good rows with one fault per rule. Equipment 1011 has quality 2, so its
// family starts at 1011 - 1 = 1010 and runs to 1013, but no row has quality 1. Bullet 1 has
// maxLevel 2 and so needs three entries for levels 0..2, but has two. Drop group 1 gives its piece
// weight 0 and puts all the weight on equipId 0, so it can draw no piece, while group 2 can and
// passes.
TEST(CfgCheck, ChallengeTablesKeepTheShapesTheRunRelieson) {
    // ordered_json keeps the rows in the order of the text. Plain nlohmann::json sorts keys as
    // strings and would put row "10" before row "2", which matters where a rule speaks of the last
    // row.
    CfgCheck::Report r = CfgCheck::check(nlohmann::ordered_json::parse(kChallengeShapes));
    for (const char* expected : {
             "challenge_equip_db[1011]: its family 1010..1013 lacks quality 1",
             "challenge_equip_db[1011].equipType: 1 is not slot 2 of type 4",
             "challenge_equip_db[1011].baGuaJingPopShootNum: 3 is not 1 or 2",
             "challenge_role_atk_level_db: no row \"2\" of levels 1..2",
             "challenge_bless_db[8].needAdCount: 9 is not 8",
             "challenge_bless_db[10].addType: the last blessing is the revive (5)",
             "challenge_stage_db[2].bEasterEgg: only 1001 and 1002 are bonus stages",
             "challenge_bullet_level_db[1]: 2 entries, not levels 0..2",
             "challenge_role_level_up_db: no row with point 0",
             "challenge_reward_db: 1 repeatable rows with a weight, fewer than 3",
             // A shop or box group that can only draw nothing leaves its slot sold out for good.
             "challenge_shop_drop_db[1]: the group draws no piece",
             "challenge_shop_box_drop_db[1]: the group draws no piece",
             // The reward rows show three pieces.
             "challenge_sign_db[2].equipRewardArr: 4 pieces, more than three",
             "challenge_stage_db[1].equipRewardArr: 4 pieces, more than three",
         })
        EXPECT_TRUE(contains(r.errors, expected)) << expected << " in " << ::testing::PrintToString(r.errors);
    // One error for each expected text, so the good rows, such as sign row 1 with exactly three
    // pieces or bonus stage 1001, raise none.
    EXPECT_EQ(r.errors.size(), 14u) << ::testing::PrintToString(r.errors);
}

}  // namespace

namespace {

// Content a run could not end on: each case alone on tables that are otherwise whole.
struct UnendingCase {
    const char* name;
    const char* tables;  // JSON members added to the document
    // The start of each refusal in the order reported; an empty list means that the tables are
    // accepted.
    std::vector<std::string> refusals;
};

TEST(CfgCheck, ContentARunCouldNotEndOnIsRefusedWithItsRowNamed) {
    // The first case is the control: a level with power 0 is fine as long as another level of the
    // same weapon does harm. In the second, both faults of row 2 share one refusal, which names
    // -0.5 but not the valid 1.2 beside it. In the last, powers 0 and -1 leave weapon 2 without a
    // harmful level, while weapon 1 passes.
    const UnendingCase cases[] = {
        {"whole tables",
         R"("challenge_stage_db": {"1": {"id": "1", "hitInitAddScore": 3, "obstacleHpRatioArr": [1.2]}},
            "challenge_bullet_db": {"1": {"id": "1"}},
            "challenge_bullet_level_db": {"1": [{"id": "1", "power": 0}, {"id": "1", "level": 1, "power": 5}]})",
         {}},
        {"a negative number and a negative ratio",
         R"("challenge_stage_db": {"1": {"id": "1", "hitInitAddScore": 3},
                                    "2": {"id": "2", "hitInitAddScore": -5, "obstacleHpRatioArr": [1.2, -0.5]}},
            "challenge_bullet_level_db": {"1": [{"id": "1", "power": 5}]})",
         {"challenge_stage_db[2]: hitInitAddScore -5, obstacleHpRatioArr -0.5 below 0"}},
        {"a negative drop coin",
         R"("challenge_stage_db": {"3": {"id": "3", "hitDeadDropCoin": [1, -4]}},
            "challenge_bullet_level_db": {"1": [{"id": "1", "power": 5}]})",
         {"challenge_stage_db[3]: hitDeadDropCoin -4 below 0"}},
        {"no weapon levels",
         R"("challenge_stage_db": {"1": {"id": "1"}}, "challenge_bullet_level_db": {})",
         {"challenge_bullet_level_db: no weapon levels"}},
        {"a weapon that does no harm",
         R"("challenge_bullet_level_db": {"1": [{"id": "1", "power": 5}],
            "2": [{"id": "2", "power": 0}, {"id": "2", "level": 1, "power": -1}]})",
         {"challenge_bullet_level_db[2]: no level of the weapon does harm"}},
    };
    for (const auto& c : cases) {
        db::AllDbType all;
        std::string error;
        // Each case holds just the members, so braces are added to make a document. A case that
        // does not decode stops the test, as its refusals would mean nothing.
        ASSERT_TRUE(
            CfgLoader::decode(nlohmann::ordered_json::parse(std::string("{") + c.tables + "}"), all, error));
        std::vector<std::string> got;
        for (const auto& r : CfgCheck::unendingRuns(all)) got.push_back(r.text());
        // An ASSERT, because the loop below uses the same index in both lists.
        ASSERT_EQ(got.size(), c.refusals.size()) << c.name << ": " << ::testing::PrintToString(got);
        // rfind from position 0 can match at the start alone, so this tests for a prefix and
        // leaves the rest of the message free.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].rfind(c.refusals[i], 0), 0u) << c.name << ": " << got[i];
        // The table check reports the same as errors.
        CfgCheck::Report r =
            CfgCheck::check(nlohmann::ordered_json::parse(std::string("{") + c.tables + "}"));
        // Asks for presence and not for a count, so other errors in these partial tables would not
        // matter here.
        for (const auto& want : c.refusals) EXPECT_TRUE(contains(r.errors, want)) << c.name << ": " << want;
    }
}

// The game refuses at load what the check reports, and names it for the modes to ask.
TEST(CfgCheck, TheLoaderKeepsTheRefusalsForTheModes) {
    // The load itself succeeds: bad content is recorded as refusals, and the modes that are not
    // affected can still run.
    ASSERT_TRUE(
        CfgLoader::loadFromText(R"({"challenge_stage_db": {"1": {"id": "1"}, "2": {"id": "2", "skyId": -1}},
        "challenge_bullet_level_db": {}})"));
    // One refusal for stage row 2 with its negative skyId and one for the empty weapon table. Row
    // 1 has none, so a single bad row does not block its whole table.
    EXPECT_EQ(CfgLoader::refusals().size(), 2u);
    EXPECT_EQ(CfgLoader::refused("challenge_stage_db", "1"), "");
    EXPECT_NE(CfgLoader::refused("challenge_stage_db", "2").find("challenge_stage_db[2]: skyId -1"),
              std::string::npos);
    // Asked without a row, since this fault belongs to the table as a whole.
    EXPECT_NE(CfgLoader::refused("challenge_bullet_level_db").find("no weapon levels"), std::string::npos);
    // A good load clears them.
    ASSERT_TRUE(CfgLoader::loadFromSource());
    EXPECT_TRUE(CfgLoader::refusals().empty());
    // Leaves no loaded tables behind for the tests that follow.
    CfgLoader::reset();
}

TEST(CfgCheck, StageTemplatesMustHoldChildrenAndNormalOnesTheirRoute) {
    // The smallest template with a route: the GamePlayerParent component names a node by
    // reference, that node exists, and a GamePoints component sits below it. The faulty rows
    // further down each break one link of this chain.
    const char* routed = R"({"name": "s", "children": [
        {"name": "route", "children": [{"name": "seg0", "components": [{"type": "GamePoints"}]}]},
        {"name": "playerParent", "components": [{"type": "GamePlayerParent", "posNodeRoot": {"ref": "route"}}]}]})";
    struct Row {
        const char* text;
        // Says whether the template must have a route. A template with just a light passes without
        // this demand and fails with it, while missing children and unreadable text are faults
        // either way.
        bool needsRoute;
        const char* fault;
    } rows[] = {
        {routed, true, ""},
        {routed, false, ""},
        {R"({"name": "s", "children": []})", false, "has no children"},
        {R"({"name": "s"})", true, "has no children"},
        {"{\"name\": ", false, "does not parse"},
        // The route removed: the carrier's reference names nothing.
        {R"({"name": "s", "children": [{"name": "playerParent", "components": [
            {"type": "GamePlayerParent", "posNodeRoot": {"ref": "route"}}]}]})",
         true, "has no route"},
        // A route without points, and points the carrier does not name.
        {R"({"name": "s", "children": [{"name": "route", "children": [{"name": "seg0"}]},
            {"name": "other", "components": [{"type": "GamePoints"}]},
            {"name": "playerParent", "components": [{"type": "GamePlayerParent", "posNodeRoot": {"ref": "route"}}]}]})",
         true, "has no route"},
        {R"({"name": "s", "children": [{"name": "light"}]})", true, "has no route"},
        {R"({"name": "s", "children": [{"name": "light"}]})", false, ""},
    };
    // The whole fault text is compared here, not a part of it, so a template has one fault
    // reported at most.
    for (const auto& r : rows) EXPECT_EQ(CfgCheck::templateFault(r.text, r.needsRoute), r.fault) << r.text;

    // The check names the row and the template.
    fs::path stage = fs::temp_directory_path() / ("cfgcheck_tpl_" + std::to_string(::getpid()));
    fs::create_directories(stage / "Assets/t");
    // Three templates: a is complete, b has no children, and c has a child but no route.
    std::ofstream(stage / "Assets/t/a.prefab") << routed;
    std::ofstream(stage / "Assets/t/b.prefab") << R"({"name": "b", "children": []})";
    std::ofstream(stage / "Assets/t/c.prefab") << R"({"name": "c", "children": [{"name": "light"}]})";
    // Template c is used twice: stage_db needs a route and reports it, while the easter egg table
    // accepts it. Row 3 names a template that is not staged, which is no error here because there
    // is no text to judge.
    auto doc = nlohmann::ordered_json::parse(R"({
        "stage_db": {"1": {"id": "1", "prefab": "Assets/t/a.prefab"}, "2": {"id": "2", "prefab": "Assets/t/c.prefab"},
                     "3": {"id": "3", "prefab": "Assets/t/none.prefab"}},
        "challenge_mao_shan_stage_db": {"2001": {"id": "2001", "prefab": "Assets/t/b.prefab"}},
        "challenge_easter_egg_stage_db": {"1": {"id": "1", "prefab": "Assets/t/c.prefab"}}})");
    // The null argument leaves out the asset lookup, so the unstaged template of row 3 is not
    // reported as missing either.
    CfgCheck::Report rep = CfgCheck::check(doc, nullptr, CfgCheck::stagedText({stage.string()}));
    // The templates are read during the check, so the folder may go before the results are
    // compared.
    fs::remove_all(stage);
    std::sort(rep.errors.begin(), rep.errors.end());
    // An exact comparison: besides the two template faults, the many tables absent from this
    // document raise no errors.
    EXPECT_EQ(rep.errors, (std::vector<std::string>{
                              "challenge_mao_shan_stage_db[2001].prefab: Assets/t/b.prefab has no children",
                              "stage_db[2].prefab: Assets/t/c.prefab has no route",
                          }));
}

}  // namespace
