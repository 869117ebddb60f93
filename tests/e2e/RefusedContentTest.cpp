// The game on content a run could not end on: a challenge stage row of negative numbers or no weapon
// levels (the boss never falls), a stage template without children (its run never starts), a normal
// stage template without its route (the run would count as won at once). Each is refused with what
// refused it named, the player is told, and the game goes back to its main menu and stays there.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "e2e/GameChild.h"
#include "engine/res/ContentPacker.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"

namespace {

using Json = nlohmann::ordered_json;
using Assets = std::map<std::string, std::string>;

const char* kCfgKey = "Assets/Game/cfg/allCfgDb.json";
const std::string kPrefabs = "Assets/Game/res/prefab/";

struct Case {
    const char* name;
    AutoPlayer::Mode mode;
    std::function<void(Assets&)> change;
    const char* refusal;  // in the scripted player's "refused" line
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void editJson(Assets& assets, const std::string& key, const std::function<void(Json&)>& edit) {
    ASSERT_TRUE(assets.count(key)) << key;
    Json doc = Json::parse(assets[key], nullptr, false);
    ASSERT_TRUE(doc.is_object()) << key;
    edit(doc);
    assets[key] = doc.dump();
}

// Every number of the value made negative (0 becomes -1).
void negate(Json& v) {
    if (v.is_number_integer())
        v = v.get<long long>() == 0 ? -1 : -std::llabs(v.get<long long>());
    else if (v.is_number_float())
        v = v.get<double>() == 0 ? -1.0 : -std::abs(v.get<double>());
    else if (v.is_array() || v.is_object())
        for (auto& e : v) negate(e);
}

void emptyTemplates(Assets& assets, std::initializer_list<const char*> names) {
    for (const char* n : names)
        editJson(assets, kPrefabs + n + ".prefab", [](Json& t) { t["children"] = Json::array(); });
}

class RefusedContent : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedContent, IsRefusedByNameAndTheGameGoesBackToItsMenu) {
    const Case& c = GetParam();
    e2e::fs::path dir =
        e2e::fs::temp_directory_path() / ("e2e_refused_" + std::to_string(::getpid()) + "_" + c.name);
    e2e::fs::remove_all(dir);
    e2e::fs::create_directories(dir);
    e2e::fs::path build = GR_BUILD_DIR;

    // The packed content again, with the one change.
    Assets assets;
    std::string error;
    ASSERT_TRUE(engine::ContentPacker::collect((build / "content_stage").string(), assets, &error)) << error;
    Assets sounds;
    ASSERT_TRUE(engine::ContentPacker::collect((build / "content_sounds").string(), sounds, &error)) << error;
    assets.insert(sounds.begin(), sounds.end());
    c.change(assets);
    if (HasFatalFailure()) return;
    e2e::fs::path content = dir / "content";
    ASSERT_GT(engine::ContentPacker::pack(assets, content.string(), &error), 0) << error;
    e2e::fs::copy(build / "content" / "Builtin", content / "Builtin", e2e::fs::copy_options::recursive);

    e2e::GameChild child;
    child.dataDir = dir / "data";
    child.contentDir = content.string();
    child.mode = c.mode;
    // A run that never ends, or a refusal that leaves the game stuck, shows as an overrun.
    child.frameBound = 60L * 60 * 2;
    // The toasts the player is shown.
    child.before = [] {
        KVEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [](const std::any& d) {
            if (const auto* t = std::any_cast<std::string>(&d)) std::printf("tip: %s\n", t->c_str());
        });
    };
    e2e::ChildRun r = child.run(dir / "child.log");
    EXPECT_EQ(r.status, 0) << r.log;
    std::string refused = std::string("autoplay: ") + AutoPlayer::modeName(c.mode) + " refused: ";
    size_t at = r.log.find(refused);
    ASSERT_NE(at, std::string::npos) << r.log;
    EXPECT_NE(r.log.substr(at, r.log.find('\n', at) - at).find(c.refusal), std::string::npos) << r.log;
    // Logged with the same reason, and the player told.
    EXPECT_NE(r.log.find(std::string(c.refusal)), std::string::npos);
    EXPECT_NE(r.log.find("the stage is refused"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("tip: 关卡内容有误，暂时无法进入"), std::string::npos) << r.log;
    // No run was played on it, and the main menu stood open after the refusal.
    EXPECT_EQ(r.log.find("autoplay: run 1"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("autoplay: back at the main menu", at), std::string::npos) << r.log;
    if (!HasFailure()) e2e::fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedContent,
    ::testing::Values(
        Case{"ChallengeStageNumbersNegative", AutoPlayer::Mode::Challenge,
             [](Assets& a) { editJson(a, kCfgKey, [](Json& cfg) { negate(cfg["challenge_stage_db"]); }); },
             "challenge_stage_db[1]: hitInitAddScore -3"},
        Case{"NoChallengeWeaponLevels", AutoPlayer::Mode::Challenge,
             [](Assets& a) {
                 editJson(a, kCfgKey, [](Json& cfg) { cfg["challenge_bullet_level_db"] = Json::object(); });
             },
             "challenge_bullet_level_db: no weapon levels"},
        Case{"NormalTemplateWithoutChildren", AutoPlayer::Mode::Normal,
             [](Assets& a) {
                 emptyTemplates(a, {"stage/stage1", "stage/stage1_b"});
             },
             "stage 1: the stage template Assets/Game/res/prefab/stage/stage1_b.prefab has no children"},
        Case{"ChallengeTemplateWithoutChildren", AutoPlayer::Mode::Challenge,
             [](Assets& a) {
                 emptyTemplates(a, {"challenge/challenge_stage1", "challenge/challenge_stage1_b"});
             },
             "stage 1: the stage template Assets/Game/res/prefab/challenge/challenge_stage1.prefab has no "
             "children"},
        Case{"BonusTemplatesWithoutChildren", AutoPlayer::Mode::Bonus,
             [](Assets& a) {
                 emptyTemplates(a, {"easteregg/easter_egg_weapon", "easteregg/easter_egg_ball"});
             },
             "the stage template Assets/Game/res/prefab/easteregg/easter_egg_"},
        Case{"NormalTemplateWithoutRoute", AutoPlayer::Mode::Normal,
             [](Assets& a) {
                 for (const char* n : {"stage/stage1", "stage/stage1_b"})
                     editJson(a, kPrefabs + n + ".prefab", [](Json& t) {
                         Json kept = Json::array();
                         for (auto& child : t["children"])
                             if (child.value("name", "") != "route") kept.push_back(child);
                         t["children"] = kept;
                     });
             },
             "stage 1: the stage template Assets/Game/res/prefab/stage/stage1_b.prefab has no route"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
