// The game on content whose configuration has one row member of the wrong type: it boots to the main
// menu, reports the row, and plays the stage that row belongs to through its prize boxes.
#include <gtest/gtest.h>

#include <fstream>

#include <map>
#include <nlohmann/json.hpp>

#include "e2e/GameChild.h"
#include "engine/res/ContentPacker.h"

namespace {

const char* kCfgKey = "Assets/Game/cfg/allCfgDb.json";

struct Case {
    const char* name;
    const char* table;
    const char* column;  // of row "1"
    nlohmann::ordered_json value;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadConfig : public ::testing::TestWithParam<Case> {};

TEST_P(BadConfig, WrongTypedRowMemberIsReportedAndTheGameBootsAndPlays) {
    const Case& c = GetParam();
    e2e::fs::path dir =
        e2e::fs::temp_directory_path() / ("e2e_badcfg_" + std::to_string(::getpid()) + "_" + c.name);
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::fs::path build = GR_BUILD_DIR;

    // The packed content again, with the one member changed.
    std::map<std::string, std::string> assets;
    std::string error;
    ASSERT_TRUE(engine::ContentPacker::collect((build / "content_stage").string(), assets, &error)) << error;
    std::map<std::string, std::string> sounds;
    ASSERT_TRUE(engine::ContentPacker::collect((build / "content_sounds").string(), sounds, &error)) << error;
    assets.insert(sounds.begin(), sounds.end());
    ASSERT_TRUE(assets.count(kCfgKey));
    auto cfg = nlohmann::ordered_json::parse(assets[kCfgKey], nullptr, false);
    ASSERT_TRUE(cfg.is_object() && cfg[c.table]["1"].is_object());
    cfg[c.table]["1"][c.column] = c.value;
    assets[kCfgKey] = cfg.dump();
    e2e::fs::path content = dir / "content";
    ASSERT_GT(engine::ContentPacker::pack(assets, content.string(), &error), 0) << error;
    e2e::fs::copy(build / "content" / "Builtin", content / "Builtin", e2e::fs::copy_options::recursive);

    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.contentDir = content.string();
    // A player past the tutorial: its step on stage 2 would hold the prize boxes back.
    e2e::fs::create_directories(child.dataDir / "game");
    std::ofstream(child.dataDir / "game" / "record_game517")
        << R"({"__version__":"1","mgrGuide":"{\"100\":\"100\",\"101\":\"101\"}"})";
    e2e::ChildRun r = child.run(dir / "child.log");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find(std::string("cfg ") + c.table + "[1]." + c.column + ": expected"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("打开:ui://main/PanelMain True"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 normal stage 1 won"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("打开:ui://prize/PanelPrize True"), std::string::npos) << r.log;
    e2e::fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Members, BadConfig,
                         ::testing::Values(Case{"PrizeListAsText", "stage_db", "freePrize", "25,35,45"},
                                           // The stage then plays its own row's template.
                                           Case{"VariantTemplateAsNumber", "stage_b_db", "prefab", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
