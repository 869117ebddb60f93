// The game on content whose configuration has one row member of the wrong type: it boots to the main
// menu, reports the row, and plays the stage that row belongs to through its prize boxes.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "e2e/GameChild.h"
#include "engine/res/ContentPacker.h"

namespace {

const char* kCfgKey = "Assets/Game/cfg/allCfgDb.json";

TEST(BadConfig, WrongTypedRowMemberIsReportedAndTheGameBootsAndPlays) {
    e2e::fs::path dir = e2e::fs::temp_directory_path() / ("e2e_badcfg_" + std::to_string(::getpid()));
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::fs::path build = GR_BUILD_DIR;

    // The packed content again, with stage 1's prize list as a text.
    std::map<std::string, std::string> assets;
    std::string error;
    ASSERT_TRUE(engine::ContentPacker::collect((build / "content_stage").string(), assets, &error)) << error;
    std::map<std::string, std::string> sounds;
    ASSERT_TRUE(engine::ContentPacker::collect((build / "content_sounds").string(), sounds, &error)) << error;
    assets.insert(sounds.begin(), sounds.end());
    ASSERT_TRUE(assets.count(kCfgKey));
    auto cfg = nlohmann::ordered_json::parse(assets[kCfgKey], nullptr, false);
    ASSERT_TRUE(cfg.is_object() && cfg["stage_db"]["1"].is_object());
    cfg["stage_db"]["1"]["freePrize"] = "25,35,45";
    assets[kCfgKey] = cfg.dump();
    e2e::fs::path content = dir / "content";
    ASSERT_GT(engine::ContentPacker::pack(assets, content.string(), &error), 0) << error;
    e2e::fs::copy(build / "content" / "Builtin", content / "Builtin", e2e::fs::copy_options::recursive);

    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.contentDir = content.string();
    e2e::ChildRun r = child.run(dir / "child.log");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("cfg stage_db[1].freePrize: expected"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("打开:ui://main/PanelMain True"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 stage 1 won"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("打开:ui://prize/PanelPrize True"), std::string::npos) << r.log;
    e2e::fs::remove_all(dir);
}

}  // namespace
