// A normal run steered with the mouse through the window's events (every mode's pad is the same
// shared pad, so this holds for all): touches without movement leave the hero where it is, a drag there and back brings it back, and with
// the back key's dialog open a drag on the dialog's dimmed background steers nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "e2e/GameChild.h"
#include "e2e/WindowScript.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "framework/core/Director.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/PanelGame.h"
#include "modes/normal/mgrGame.h"
#include "ui/common/PanelDialog.h"
#include "ui/common/PanelMain.h"

namespace {

using namespace e2e::script;

// The hero's x on the road (its local x in the carrier); NAN while there is none.
using HeroX = std::function<float()>;

template <class Hero>
float heroX() {
    for (Hero* h : engine::Scene::instance().findComponents<Hero>())
        if (h->object() && h->object()->activeInHierarchy()) return h->object()->localPosition().x;
    return NAN;
}

// One frame of a gesture per call: the press at the first point, a move to each point, the release.
Step gesture(std::vector<glm::vec2> path) {
    auto at = std::make_shared<size_t>(0);
    return [path, at] {
        size_t i = (*at)++;
        if (i == 0) {
            feed(WindowEvent::PointerDown, path[0].x, path[0].y);
        } else if (i < path.size()) {
            feed(WindowEvent::PointerMove, path[i].x, path[i].y);
        } else {
            feed(WindowEvent::PointerUp, path.back().x, path.back().y);
            return true;
        }
        return false;
    };
}

// A drag from `from` by dx in steps of 4 px, then (back) by -dx as well.
std::vector<glm::vec2> dragPath(glm::vec2 from, float dx, bool back) {
    std::vector<glm::vec2> p{from};
    for (float d = 4; d <= std::abs(dx); d += 4) p.push_back(from + glm::vec2(dx > 0 ? d : -d, 0));
    if (back)
        for (float d = std::abs(dx) - 4; d >= 0; d -= 4) p.push_back(from + glm::vec2(dx > 0 ? d : -d, 0));
    return p;
}

// A touch held still: the press and the same place reported a few times.
std::vector<glm::vec2> stillPath(glm::vec2 at) { return std::vector<glm::vec2>(6, at); }

Step fact(const std::string& name, HeroX x) {
    return [name, x] {
        std::printf("fact %s %.4f\n", name.c_str(), x());
        std::fflush(stdout);
        return true;
    };
}

std::vector<Step> steering(HeroX x) {
    const glm::vec2 road(288, 700);
    std::vector<Step> s{gesture(dragPath(road, 40, false)), fact("moved", x)};
    for (int i = 1; i <= 3; ++i) {
        s.push_back(gesture(stillPath(road)));
        s.push_back(fact("still" + std::to_string(i), x));
    }
    s.push_back(gesture(dragPath(road, 60, true)));
    s.push_back(fact("thereAndBack", x));
    s.push_back(gesture(dragPath(road, -60, true)));
    s.push_back(fact("backAndThere", x));
    // The back key's dialog over the run, and a drag on its dimmed background.
    s.push_back([] {
        pressEscape();
        return true;
    });
    s.push_back([] { return loaded<PanelDialog>() != nullptr; });
    s.push_back(fact("dialog", x));
    s.push_back(gesture(dragPath(glm::vec2(100, 960), 200, false)));
    s.push_back(fact("dragOnDialog", x));
    s.push_back([] {
        auto* d = loaded<PanelDialog>();
        if (!d) return false;
        click(d->button_no);
        return true;
    });
    s.push_back([] {
        std::printf("fact done\n");
        std::fflush(stdout);
        engine::Engine::instance().requestQuit(0);
        return true;
    });
    return s;
}

struct RunInput : ::testing::Test {
    e2e::fs::path dir;
    void SetUp() override {
        dir = e2e::fs::temp_directory_path() /
              ("e2e_run_input_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        e2e::fs::remove_all(dir);
        e2e::fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) e2e::fs::remove_all(dir);
    }
    std::map<std::string, float> play(std::function<void()> script, std::string& log) {
        e2e::GameChild child;
        child.dataDir = dir / "data";
        child.autoplay = false;
        child.frameBound = 60L * 60 * 3;
        child.before = std::move(script);
        e2e::ChildRun r = child.run(dir / "game.log");
        log = r.log;
        EXPECT_EQ(r.status, 0) << r.log;
        std::map<std::string, float> facts;
        std::regex line("fact (\\w+) (-?[0-9.]+)");
        for (std::sregex_iterator i(r.log.begin(), r.log.end(), line), e; i != e; ++i)
            facts[(*i)[1].str()] = std::stof((*i)[2].str());
        EXPECT_NE(r.log.find("fact done"), std::string::npos) << r.log;
        return facts;
    }
    void expectSteering(const std::map<std::string, float>& f, const std::string& log) {
        ASSERT_TRUE(f.count("moved") && f.count("dragOnDialog")) << log;
        float moved = f.at("moved");
        EXPECT_GT(std::abs(moved), 0.1f) << "a drag of 40 px moves the hero\n" << log;
        for (const char* k : {"still1", "still2", "still3", "thereAndBack", "backAndThere"})
            EXPECT_NEAR(f.at(k), moved, 0.02f) << k << "\n" << log;
        EXPECT_NEAR(f.at("dragOnDialog"), f.at("dialog"), 0.02f) << "the dialog takes the drag\n" << log;
    }
};

TEST_F(RunInput, NormalStage) {
    std::string log;
    auto f = play(
        [] {
            std::vector<Step> s{[] {
                                    auto* m = loaded<PanelMain>();
                                    if (!m || !m->buttonNormalMode) return false;
                                    click(m->buttonNormalMode);
                                    return true;
                                },
                                [] {
                                    if (mgrGame::bStart) return true;
                                    auto* g = loaded<PanelGame>();
                                    if (!g || !g->nodeTouchArea || !g->nodeTouchArea->visible()) return false;
                                    feed(WindowEvent::PointerDown, 288, 800);
                                    feed(WindowEvent::PointerUp, 288, 800);
                                    return false;
                                }};
            for (auto& st : steering(heroX<GamePlayer>)) s.push_back(st);
            runScript(s);
        },
        log);
    expectSteering(f, log);
}

}  // namespace
