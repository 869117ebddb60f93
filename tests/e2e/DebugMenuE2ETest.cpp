// The debug menu in the whole game on the packed content, driven by window events: Tab+D on the main
// menu, in a normal run (its stage jump plays the stage), in the challenge (coins) and in an arena run
// (a weapon level); the save wipe makes the next start begin afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "debug/DebugMain.h"
#include "e2e/GameChild.h"
#include "e2e/WindowScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "meta/challenge/PanelChallengeAdRoleLevelPoint.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/PanelGame.h"
#include "modes/normal/PanelSuperGun.h"
#include "modes/normal/mgrGame.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"

namespace {

using namespace e2e::script;

// Tab held and D pressed; the keys go up in a later frame (releaseKeys), as a player's do.
void tabD() {
    feed(WindowEvent::KeyDown, 0, 0, SDLK_TAB);
    feed(WindowEvent::KeyDown, 0, 0, 'd');
}

void releaseKeys() {
    feed(WindowEvent::KeyUp, 0, 0, 'd');
    feed(WindowEvent::KeyUp, 0, 0, SDLK_TAB);
}

Step openMenuOn(std::function<bool()> ready) {
    return [ready] {
        if (!ready()) return false;
        tabD();
        return true;
    };
}

// Prints the open menu's rows ("fact <where> rows N last L").
Step menuRows(const char* where) {
    return [where] {
        releaseKeys();
        auto* m = loaded<DebugMain>();
        if (!m) return false;
        std::printf("fact %s rows %zu last %s\n", where, m->labels().size(), m->labels().back().c_str());
        return true;
    };
}

// Clicks the row of that label (scrolled into view).
Step clickRow(std::string label) {
    return [label] {
        auto* m = loaded<DebugMain>();
        if (!m || !m->btnList) return false;
        const auto& l = m->labels();
        int i = static_cast<int>(std::find(l.begin(), l.end(), label) - l.begin());
        if (i >= static_cast<int>(l.size())) return false;
        m->btnList->scrollToView(i);
        click(m->btnList->getChildAt(i));
        return true;
    };
}

Step closeMenu() {
    return [] {
        auto* m = loaded<DebugMain>();
        if (!m) return false;
        click(m->btnClose);
        return true;
    };
}

int amountOf(const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : -1; }

struct DebugMenuE2E : ::testing::Test {
    e2e::fs::path dir;
    void SetUp() override {
        dir = e2e::fs::temp_directory_path() /
              ("e2e_debug_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        e2e::fs::remove_all(dir);
        e2e::fs::create_directories(dir);
    }
    void TearDown() override { e2e::fs::remove_all(dir); }
    e2e::ChildRun play(std::function<void()> script, const char* log = "game.log",
                       long frames = 60L * 60 * 2) {
        e2e::GameChild child;
        child.dataDir = dir / "data";
        child.autoplay = false;
        child.frameBound = frames;
        child.before = std::move(script);
        return child.run(dir / log);
    }
    static bool has(const e2e::ChildRun& r, const std::string& fact) {
        return r.log.find(fact) != std::string::npos;
    }
};

TEST_F(DebugMenuE2E, OnTheMainMenuAndInANormalRunTheStageJumpPlaysThatStage) {
    e2e::ChildRun r = play([] {
        static PanelGame* previous = nullptr;
        runScript({openMenuOn([] { return loaded<PanelMain>() != nullptr; }), menuRows("menu"), closeMenu(),
                   [] {
                       auto* m = loaded<PanelMain>();
                       if (!m || Director::findPanel<DebugMain>()) return false;
                       click(m->buttonNormalMode);
                       return true;
                   },
                   openMenuOn([] {
                       auto* g = loaded<PanelGame>();
                       if (!g || !g->bPrefabLoaded) return false;
                       previous = g;
                       return true;
                   }),
                   menuRows("run"), closeMenu(),
                   [] {
                       // With the remote switch on, the settings button opens the settings and the menu.
                       auto* g = loaded<PanelGame>();
                       if (!g || Director::findPanel<DebugMain>() || !g->LLT_buttonSetting) return false;
                       db::rixa_db::b_click_setting_show_debug = 1;
                       click(g->LLT_buttonSetting);
                       return true;
                   },
                   [] {
                       if (!loaded<DebugMain>() || !loaded<PanelSetting>()) return false;
                       std::printf("fact settings and menu open\n");
                       return true;
                   },
                   clickRow("关卡5"),
                   [] {
                       auto* g = loaded<PanelGame>();
                       if (!g || g == previous || !g->bPrefabLoaded) return false;
                       std::printf("fact jump label %s id %s shown %d menu %d settings %d\n",
                                   g->labelStage ? g->labelStage->text().c_str() : "?",
                                   mgrGame::curStageId.c_str(), mgrGame::curShowStageId,
                                   Director::findPanel<DebugMain>() ? 1 : 0,
                                   Director::findPanel<PanelSetting>() ? 1 : 0);
                       return true;
                   },
                   [] {
                       // The start prompt takes a swipe; then stage 5 runs.
                       if (mgrGame::bStart) {
                           std::printf("fact playing %s\n", mgrGame::curStageId.c_str());
                           engine::Engine::instance().requestQuit();
                           return true;
                       }
                       if (auto* offer = loaded<PanelSuperGun>()) {  // the start's super-gun offer: no thanks
                           if (offer->buttonClose) click(offer->buttonClose);
                           return false;
                       }
                       auto* g = loaded<PanelGame>();
                       if (!g || !g->nodeTouchArea || !g->nodeTouchArea->visible()) return false;
                       feed(WindowEvent::PointerDown, 288, 800);
                       feed(WindowEvent::PointerMove, 300, 800);
                       feed(WindowEvent::PointerUp, 300, 800);
                       return false;
                   }});
    });
    EXPECT_EQ(r.status, 0) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    EXPECT_TRUE(has(r, "fact menu rows 1 last 删除存档")) << r.log;
    EXPECT_TRUE(has(r, "fact run rows 25 last 关卡24")) << r.log;
    EXPECT_TRUE(has(r, "fact settings and menu open")) << r.log;
    EXPECT_TRUE(has(r, "fact jump label 第5关 id 5 shown 5 menu 0 settings 0")) << r.log;
    EXPECT_TRUE(has(r, "fact playing 5")) << r.log;
}

TEST_F(DebugMenuE2E, TheChallengeCoinRowAddsAThousandAndAnArenaWeaponRowRaisesItsLevel) {
    e2e::ChildRun r = play([] {
        static int before = 0;
        runScript({[] {
                       auto* m = loaded<PanelMain>();
                       if (!m) return false;
                       click(m->buttonChallengeMode);
                       return true;
                   },
                   openMenuOn([] { return mgrChallengeGame::bChallenge; }), menuRows("challenge"),
                   [] {
                       before = amountOf("4");
                       return clickRow("加挑战模式钱1K")();
                   },
                   [] {
                       std::printf("fact coins +%d\n", amountOf("4") - before);
                       return true;
                   }});
    });
    EXPECT_TRUE(has(r, "fact challenge rows 20 last 挑战关卡12")) << r.log;
    EXPECT_TRUE(has(r, "fact coins +1000")) << r.log;

    e2e::ChildRun a = play(
        [] {
            runScript({[] {
                           auto* m = loaded<PanelMain>();
                           if (!m) return false;
                           m->on_click_buttonStartGameVedIdov();
                           return true;
                       },
                       openMenuOn([] { return mgrChallengeGame::bVedIdovStage; }), menuRows("arena"),
                       [] {
                           std::printf("fact mirror before %d\n", mgrChallengeVedIdovGame::getBulletLevel(2));
                           return clickRow("茅山加八卦镜")();
                       },
                       [] {
                           std::printf("fact mirror after %d menu %d\n",
                                       mgrChallengeVedIdovGame::getBulletLevel(2),
                                       Director::findPanel<DebugMain>() ? 1 : 0);
                           return true;
                       }});
        },
        "arena.log");
    EXPECT_TRUE(has(a, "last 茅山加黄符")) << a.log;
    EXPECT_TRUE(has(a, "fact mirror before 0")) << a.log;
    EXPECT_TRUE(has(a, "fact mirror after 1 menu 0")) << a.log;
}

TEST_F(DebugMenuE2E, OnTheChallengeMainScreenTheMenuEntersABonusStageAndAChallengeStage) {
    e2e::ChildRun r = play([] {
        runScript({[] {
                       auto* m = loaded<PanelMain>();
                       if (!m) return false;
                       click(m->buttonChallengeMode);
                       return true;
                   },
                   openMenuOn([] {
                       auto* lobby = loaded<PanelChallengeMain>();
                       return lobby && lobby->bPrefabLoaded;
                   }),
                   menuRows("lobby"), clickRow("武器彩蛋关卡"),
                   [] {
                       // The lobby loads bonus stage 1 and starts it 1.5 s after its template stands.
                       if (!mgrChallengeEasterEggGame::bStart) return false;
                       std::printf("fact bonus stage %s shown %d\n",
                                   mgrChallengeEasterEggGame::curStageId.c_str(),
                                   mgrChallengeEasterEggGame::curShowStageId);
                       return true;
                   }});
    });
    EXPECT_TRUE(has(r, "fact lobby rows 20 last 挑战关卡12")) << r.log;
    EXPECT_TRUE(has(r, "fact bonus stage 1 shown 1")) << r.log;

    e2e::ChildRun c = play(
        [] {
            runScript(
                {[] {
                     auto* m = loaded<PanelMain>();
                     if (!m) return false;
                     click(m->buttonChallengeMode);
                     return true;
                 },
                 [] {
                     // With the remote switch on, the lobby's settings button opens the menu too.
                     auto* lobby = loaded<PanelChallengeMain>();
                     if (!lobby || !lobby->bPrefabLoaded || !lobby->LLT_buttonSetting) return false;
                     db::rixa_db::b_click_setting_show_debug = 1;
                     click(lobby->LLT_buttonSetting);
                     return true;
                 },
                 [] {
                     if (!loaded<DebugMain>() || !loaded<PanelSetting>()) return false;
                     std::printf("fact lobby settings and menu open\n");
                     return true;
                 },
                 [] {
                     // The settings panel goes first; the menu stays on top.
                     if (auto* s = loaded<PanelSetting>()) s->close(true);
                     return true;
                 },
                 clickRow("挑战关卡3"),
                 [] {
                     if (auto* offer = loaded<PanelChallengeAdRoleLevelPoint>()) {  // the start's offer: no
                         offer->on_click_buttonOk();
                         return false;
                     }
                     // The lobby selects stage 3, loads its template and starts it once its first road
                     // segment is in place.
                     auto* lobby = loaded<PanelChallengeMain>();
                     if (!lobby || mgrChallengeGame::curStageId != "3" || lobby->loadedStageId != "3" ||
                         !mgrChallengeGame::bStart)
                         return false;
                     std::printf("fact challenge stage %s loaded and started\n", mgrChallengeGame::curStageId.c_str());
                     return true;
                 }});
        },
        "stage.log");
    EXPECT_TRUE(has(c, "fact lobby settings and menu open")) << c.log;
    EXPECT_TRUE(has(c, "fact challenge stage 3 loaded and started")) << c.log;
}

TEST_F(DebugMenuE2E, AfterTheWipeTheNextStartBeginsAfresh) {
    e2e::ChildRun first = play(
        [] {
            runScript({[] {
                           if (!loaded<PanelMain>() || !mItem::Inst) return false;
                           mItem::Inst->setItem("2", 5000);
                           mgrGame::curShowStageId = 9;
                           mgrGame::saveRecord();
                           std::printf("fact gold %d\n", amountOf("2"));
                           tabD();
                           return true;
                       },
                       menuRows("wipe"), clickRow("删除存档"),
                       [] {
                           // Later saves of the running game do not bring the record back.
                           mItem::Inst->addItem("2", 1, -1);
                           mgrGame::saveRecord();
                           engine::Engine::instance().requestQuit();
                           return true;
                       }});
        },
        "first.log");
    ASSERT_TRUE(has(first, "fact gold 5000")) << first.log;
    e2e::ChildRun second = play(
        [] {
            runScript({[] {
                if (!loaded<PanelMain>()) return false;
                std::printf("fact restart gold %d stage %d\n", amountOf("2"), mgrGame::curShowStageId);
                engine::Engine::instance().requestQuit();
                return true;
            }});
        },
        "second.log");
    EXPECT_TRUE(has(second, "fact restart gold 200 stage 1")) << second.log;
}

}  // namespace
