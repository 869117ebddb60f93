#pragma once
// The densest normal stage by its templates (most pillars and follower gates, then most props; the B
// row's template when a stage has one), and the game booted in-process up to its main menu with that
// stage chosen and the fire rate at its top level, for the scripted player to play.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/EngineSetup.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/Director.h"
#include "framework/data/mItem.h"
#include "modes/normal/mgrGame.h"
#include "ui/common/PanelMain.h"

namespace densest {

inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false);
}

struct Density {
    int pillarsAndFollowers = 0;
    int props = 0;
    // Last: how tough the targets are (a challenge stage's summed hit-point ratios); tougher ones stand
    // longer, so more of them stand at once.
    double toughness = 0;
    bool operator<(const Density& o) const {
        if (pillarsAndFollowers != o.pillarsAndFollowers) return pillarsAndFollowers < o.pillarsAndFollowers;
        if (props != o.props) return props < o.props;
        return toughness < o.toughness;
    }
};

// heavy: the component types that count most (each standing target or follower gate).
inline Density densityOf(const nlohmann::json& node,
                         const std::vector<std::string>& heavy = {"GameObstacleHit", "GamePropBaseBulletNum",
                                                                  "GameObstacleHitChallengeEasterEgg",
                                                                  "GamePropBaseBulletNumChallengeEasterEgg"}) {
    Density d;
    if (!node.is_object()) return d;
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        std::string type = c.value("type", "");
        if (std::find(heavy.begin(), heavy.end(), type) != heavy.end()) ++d.pillarsAndFollowers;
        if (type.rfind("GameProp", 0) == 0 || type.rfind("GameObstacle", 0) == 0) ++d.props;
    }
    for (const auto& ch : node.value("children", nlohmann::json::array())) {
        Density sub = densityOf(ch, heavy);
        d.pillarsAndFollowers += sub.pillarsAndFollowers;
        d.props += sub.props;
    }
    return d;
}

// The stage id; empty when the stage table cannot be read.
inline std::string stage(Density& best) {
    namespace fs = std::filesystem;
    fs::path src = GR_SOURCE_DIR;
    auto cfg = readJson(src / "assets/Game/cfg/allCfgDb.json");
    if (!cfg.is_object() || !cfg["stage_db"].is_object()) return "";
    std::string id;
    best = Density{-1, -1};
    for (const auto& [key, row] : cfg["stage_db"].items()) {
        std::string prefab = row.value("prefab", "");
        if (cfg["stage_b_db"].is_object() && cfg["stage_b_db"].contains(key))
            prefab = cfg["stage_b_db"][key].value("prefab", prefab);
        Density d = densityOf(readJson(src / "assets" / fs::path(prefab).lexically_relative("Assets")));
        if (best < d) {
            best = d;
            id = key;
        }
    }
    return id;
}

// The denser of the bonus stages 1 and 2 ("1" or "2"); empty when their table cannot be read.
inline std::string bonusStage(Density& best) {
    namespace fs = std::filesystem;
    fs::path src = GR_SOURCE_DIR;
    auto cfg = readJson(src / "assets/Game/cfg/allCfgDb.json");
    if (!cfg.is_object() || !cfg["challenge_easter_egg_stage_db"].is_object()) return "";
    std::string id;
    best = Density{-1, -1};
    for (const auto& [key, row] : cfg["challenge_easter_egg_stage_db"].items()) {
        std::string sid = row.value("stageId", "");
        if (sid != "1" && sid != "2") continue;
        fs::path file = src / "assets" / fs::path(row.value("prefab", "")).lexically_relative("Assets");
        Density d = densityOf(readJson(file));
        if (best < d) {
            best = d;
            id = sid;
        }
    }
    return id;
}

// Boots the game headless-style (simulated clock, silent audio) on a fresh data folder and steps it to
// the main menu; `eachFrame` runs after every step (a bench draws there). Then chooses `stageId` and
// the top fire rate. Empty on success, else why not.
template <class F, class C>
std::string bootToMenuThen(const std::filesystem::path& data, F&& eachFrame, C&& choose) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    AppOptions opt;
    opt.headless = true;
    opt.dataDir = data.string();
    opt.contentDir = std::string(GR_BUILD_DIR) + "/content";
    auto& engine = engine::Engine::instance();
    engine.random().setSeed(7);
    EngineSetup::start(opt, false);
    EngineSetup::setScreenSize(576, 1024);
    GameApp::startGame(nullptr);
    for (long f = 0; f < 3000; ++f) {
        engine.step(1.0 / 60.0);
        eachFrame();
        auto* menu = Director::findPanel<PanelMain>();
        if (menu && menu->isLoaded() && mItem::Inst) {
            choose();
            return "";
        }
    }
    return "the main menu never opened";
}

template <class F>
std::string bootToMenu(const std::filesystem::path& data, const std::string& stageId, F&& eachFrame) {
    return bootToMenuThen(data, eachFrame, [&] {
        mgrGame::setStageId(stageId);
        mItem::Inst->setItem("11", 10);  // top fire rate: the most bullets
        mItem::Inst->setItem("10", 30);
    });
}

// The densest challenge stage a player can pick in the lobby (bonus variants left out): its segments'
// enemies, then their props, summed over the road (the B row's when a stage has one), then the
// toughest enemies. Empty when the table cannot be read.
inline std::string challengeStage(Density& best) {
    namespace fs = std::filesystem;
    fs::path src = GR_SOURCE_DIR;
    auto cfg = readJson(src / "assets/Game/cfg/allCfgDb.json");
    if (!cfg.is_object() || !cfg["challenge_stage_db"].is_object()) return "";
    std::string id;
    best = Density{-1, -1, -1};
    for (const auto& [key, base] : cfg["challenge_stage_db"].items()) {
        if (!base.is_object() || base.value("bEasterEgg", false)) continue;
        const nlohmann::json& row = cfg["challenge_stage_b_db"].is_object() && cfg["challenge_stage_b_db"].contains(key)
                                        ? cfg["challenge_stage_b_db"][key]
                                        : base;
        if (!row.is_object()) continue;
        std::string pre = row.value("prefabPreName", "");
        Density d;
        for (const auto& seg : row.value("smallRunNodeName", std::vector<std::string>{})) {
            auto j = readJson(src / "assets" / fs::path(pre + seg + ".prefab").lexically_relative("Assets"));
            Density s = densityOf(j, {"GameObstacleHitChallenge"});
            d.pillarsAndFollowers += s.pillarsAndFollowers;
            d.props += s.props;
        }
        for (double r : row.value("obstacleHpRatioArr", std::vector<double>{})) d.toughness += r;
        if (best < d) {
            best = d;
            id = key;
        }
    }
    return id;
}

}  // namespace densest
