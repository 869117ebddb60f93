// The whole game on records and content that went wrong between two runs: a record that cannot be
// read is left byte for byte as it was, a record naming a stage the tables lost still plays, and a
// missing stage bundle costs only that stage.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/GameChild.h"
#include "engine/io/DataFolder.h"
#include "engine/res/ContentPacker.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"

namespace {

const char* kCfgKey = "Assets/Game/cfg/allCfgDb.json";

struct E2eDir {
    e2e::fs::path path;
    explicit E2eDir(const std::string& name) {
        path = e2e::fs::temp_directory_path() / ("e2e_" + name + "_" + std::to_string(::getpid()));
        e2e::fs::remove_all(path);
        e2e::fs::create_directories(path);
    }
    ~E2eDir() { e2e::fs::remove_all(path); }
};

// The packed content again, after edit changed its assets; returns the content folder.
e2e::fs::path repack(const e2e::fs::path& dir, const std::function<void(std::map<std::string, std::string>&)>& edit) {
    e2e::fs::path build = GR_BUILD_DIR;
    std::map<std::string, std::string> assets, sounds;
    std::string error;
    EXPECT_TRUE(engine::ContentPacker::collect((build / "content_stage").string(), assets, &error)) << error;
    EXPECT_TRUE(engine::ContentPacker::collect((build / "content_sounds").string(), sounds, &error)) << error;
    assets.insert(sounds.begin(), sounds.end());
    edit(assets);
    e2e::fs::path content = dir / "content";
    EXPECT_GT(engine::ContentPacker::pack(assets, content.string(), &error), 0) << error;
    e2e::fs::copy(build / "content" / "Builtin", content / "Builtin", e2e::fs::copy_options::recursive);
    return content;
}

void printTips() {
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [](const std::any& d) {
        if (const auto* t = std::any_cast<std::string>(&d)) std::printf("fact tip %s\n", t->c_str());
    });
}

// A played record made unreadable (the open error injected: root ignores permissions): the game starts,
// plays and stops, and the record is byte-identical afterwards.
TEST(RecordSafety, AnUnreadableRecordIsLeftByteIdentical) {
    E2eDir dir("unreadable");
    e2e::GameChild child;
    child.dataDir = dir.path / "data";
    e2e::ChildRun first = child.run(dir.path / "first.log");
    ASSERT_EQ(first.status, 0) << first.log;
    e2e::fs::path record = child.dataDir / "game" / "record_game517";
    const std::string before = e2e::readAll(record);
    ASSERT_NE(before.find("items_data"), std::string::npos) << before;

    child.before = [] {
        printTips();
        engine::DataFolder::setOpenForReads([](const char* path, int flags) {
            if (std::string(path).find("/game/record_game517") != std::string::npos) {
                errno = EACCES;
                return -1;
            }
            return ::open(path, flags);
        });
    };
    e2e::ChildRun second = child.run(dir.path / "second.log");
    EXPECT_EQ(second.status, 0) << second.log;
    EXPECT_NE(second.log.find("the record cannot be read"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("Permission denied"), std::string::npos);
    EXPECT_EQ(second.log.find("存档未找到"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("autoplay: run 1"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("fact tip 存档无法保存"), std::string::npos) << second.log;
    EXPECT_EQ(e2e::readAll(record), before);
}

// A record naming a stage the next content no longer has: the nearest stage loads and the run plays.
TEST(RecordSafety, ARecordNamingARemovedStagePlaysTheNextRun) {
    E2eDir dir("removed_stage");
    e2e::fs::path content = repack(dir.path, [](std::map<std::string, std::string>& assets) {
        auto cfg = nlohmann::ordered_json::parse(assets[kCfgKey], nullptr, false);
        ASSERT_TRUE(cfg.is_object());
        cfg["stage_db"].erase("5");
        cfg["stage_b_db"].erase("5");
        assets[kCfgKey] = cfg.dump();
    });
    e2e::fs::create_directories(dir.path / "data" / "game");
    std::ofstream(dir.path / "data" / "game" / "record_game517")
        << R"({"__age__":"3","__version__":"1","__files__":"","mgrGame":"5","mgrGameCurShowStageId":"5"})";
    e2e::GameChild child;
    child.dataDir = dir.path / "data";
    child.contentDir = content.string();
    e2e::ChildRun r = child.run(dir.path / "child.log");
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("no stage 5 in the tables, playing stage 4"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: run 1 normal stage 4 "), std::string::npos) << r.log;
}

// One stage's bundles deleted: the tables and the menus still load, and the log names the template.
TEST(RecordSafety, AMissingStageBundleCostsOnlyThatStage) {
    E2eDir dir("missing_bundle");
    e2e::fs::path content = repack(dir.path, [](std::map<std::string, std::string>&) {});
    int removed = 0;
    for (const auto& f : e2e::fs::directory_iterator(content)) {
        std::string name = f.path().filename().string();
        if (name.rfind("assets_game_res_prefab_stage_stage1_prefab_", 0) == 0 ||
            name.rfind("assets_game_res_prefab_stage_stage1_b_prefab_", 0) == 0) {
            e2e::fs::remove(f.path());
            ++removed;
        }
    }
    ASSERT_EQ(removed, 2);
    e2e::GameChild child;
    child.dataDir = dir.path / "data";
    child.contentDir = content.string();
    child.frameBound = 60L * 40;
    e2e::ChildRun r = child.run(dir.path / "child.log");
    EXPECT_LT(r.status, 128) << r.log;  // no crash
    EXPECT_EQ(r.log.find("config asset missing"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("打开:ui://main/PanelMain True"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("the stage template Assets/Game/res/prefab/stage/stage1_b.prefab did not load"),
              std::string::npos)
        << r.log;
}

}  // namespace
