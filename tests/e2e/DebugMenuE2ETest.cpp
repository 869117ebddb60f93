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
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "meta/challenge/PanelChallengeAdRoleLevelPoint.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/CustomItemPowerEasterEgg.h"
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

// Called by the step after the key press, so Tab and D count as held for at least the time between
// two steps.
void releaseKeys() {
    feed(WindowEvent::KeyUp, 0, 0, 'd');
    feed(WindowEvent::KeyUp, 0, 0, SDLK_TAB);
}

// The condition is polled and may have side effects, such as remembering a panel. The keys are
// pressed once, on the first try at which it holds. The step does not wait for the menu to appear;
// the step that follows does that.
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
        // Runs ahead of the check for the menu, so the keys go up even while the menu is still
        // loading. On later tries the releases are simply sent again.
        releaseKeys();
        auto* m = loaded<DebugMain>();
        if (!m) return false;
        // Reading the last label needs a menu with at least one row. Count and last label together
        // are what the tests compare, so adding or moving rows changes the expected facts.
        std::printf("fact %s rows %zu last %s\n", where, m->labels().size(), m->labels().back().c_str());
        return true;
    };
}

// Clicks the row of that label (scrolled into view).
Step clickRow(std::string label) {
    // The label is taken by value because the step runs long after this call has returned. A
    // script can also build the step inside its own and call it at once, as clickRow(label)().
    return [label] {
        auto* m = loaded<DebugMain>();
        if (!m || !m->btnList) return false;
        const auto& l = m->labels();
        // A label that is not there gives the end of the list: with 25 rows i becomes 25, the next
        // check returns false and the step is tried again until the child reaches its frame bound.
        int i = static_cast<int>(std::find(l.begin(), l.end(), label) - l.begin());
        if (i >= static_cast<int>(l.size())) return false;
        m->btnList->scrollToView(i);
        // The index found in labels() is used as the child index of btnList, so both must keep the
        // same order.
        click(m->btnList->getChildAt(i));
        return true;
    };
}

// Succeeds as soon as the click is sent, not when the panel is gone. A step that needs the menu
// closed has to check findPanel<DebugMain>() itself.
Step closeMenu() {
    return [] {
        auto* m = loaded<DebugMain>();
        if (!m) return false;
        click(m->btnClose);
        return true;
    };
}

// -1 means the item manager does not exist yet, which keeps that case apart from an amount of 0.
int amountOf(const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : -1; }

// Each script runs in a forked child, so variables it changes there stay unchanged in the test
// process. Results come back only as "fact" lines in the log and as the exit status, and the
// expectations run in the parent.
struct DebugMenuE2E : ::testing::Test {
    e2e::fs::path dir;
    void SetUp() override {
        // Process id and test name keep test processes that run side by side apart. A
        // parameterised test's name holds a slash, as in .../Stage1, so the folder can be nested
        // and create_directories has to make the whole path.
        dir = e2e::fs::temp_directory_path() /
              ("e2e_debug_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, and a save left by an earlier run would change the amounts and
        // stages the tests expect.
        e2e::fs::remove_all(dir);
        e2e::fs::create_directories(dir);
    }
    // The logs go with the folder, which is why the expectations print the log into their failure
    // messages.
    void TearDown() override { e2e::fs::remove_all(dir); }
    // Every call within one test uses the same data folder, so a second child starts on the saves
    // of the first. The log is opened for writing afresh, so children whose logs should both
    // remain need different names. The default bound is 60 * 60 * 2 = 7200 frames, 120 s of game
    // time.
    e2e::ChildRun play(std::function<void()> script, const char* log = "game.log",
                       long frames = 60L * 60 * 2) {
        e2e::GameChild child;
        child.dataDir = dir / "data";
        // Without the scripted player the child returns 0 only if the script asked the engine to
        // quit; running out of frames gives 3.
        child.autoplay = false;
        child.frameBound = frames;
        child.before = std::move(script);
        return child.run(dir / log);
    }
    // Finds the text anywhere in the log, so an expectation may give just part of a line, for
    // example its end.
    static bool has(const e2e::ChildRun& r, const std::string& fact) {
        return r.log.find(fact) != std::string::npos;
    }
};

TEST_F(DebugMenuE2E, OnTheMainMenuAndInANormalRunTheStageJumpPlaysThatStage) {
    e2e::ChildRun r = play([] {
        // Static, so the steps can share it without capturing. It holds the panel of the run
        // before the jump and is only compared, not read through.
        static PanelGame* previous = nullptr;
        runScript({openMenuOn([] { return loaded<PanelMain>() != nullptr; }), menuRows("menu"), closeMenu(),
                   [] {
                       auto* m = loaded<PanelMain>();
                       // The close click was sent in the step before; waiting until the menu is
                       // gone keeps it from being in the way of the mode button.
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
                       // The menu has to be gone first. Otherwise the next step could find the old
                       // one and take it for the one the settings button opens.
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
                       // The old run's panel can still be loaded right after the row is clicked,
                       // with its prefab ready. Comparing with the remembered pointer makes the
                       // step wait for the panel the jump creates.
                       if (!g || g == previous || !g->bPrefabLoaded) return false;
                       // The two flags at the end show that the jump also closed the menu and the
                       // settings, which were both open when the row was clicked.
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
                           // This step is polled: it closes the offer if one is up, otherwise
                           // swipes once the touch area shows, and returns false each time until
                           // bStart is set. The check for bStart comes first so that no further
                           // input is sent into the running stage.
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
                       // The screen is 576 wide, so the swipe starts at its middle, x = 288, and
                       // moves 12 to the right.
                       feed(WindowEvent::PointerDown, 288, 800);
                       feed(WindowEvent::PointerMove, 300, 800);
                       feed(WindowEvent::PointerUp, 300, 800);
                       return false;
                   }});
    });
    // Status 0 needs the quit request of the last step, so it proves that the script ran through.
    // Only the last 3000 characters of the log are shown: for 5000 the cut starts at 2000, and a
    // shorter log is shown whole, since the subtraction would otherwise wrap around.
    EXPECT_EQ(r.status, 0) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    EXPECT_TRUE(has(r, "fact menu rows 1 last 删除存档")) << r.log;
    EXPECT_TRUE(has(r, "fact run rows 25 last 关卡24")) << r.log;
    EXPECT_TRUE(has(r, "fact settings and menu open")) << r.log;
    EXPECT_TRUE(has(r, "fact jump label 第5关 id 5 shown 5 menu 0 settings 0")) << r.log;
    EXPECT_TRUE(has(r, "fact playing 5")) << r.log;
}

TEST_F(DebugMenuE2E, TheChallengeCoinRowAddsAThousandAndAnArenaWeaponRowRaisesItsLevel) {
    // Neither child of this test asks to quit, so both run to the frame bound and end with status
    // 3. That is why only the facts are checked here.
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
                       // Read in the same step as the click. If the row cannot be clicked yet, the
                       // whole step is repeated and the amount read again, so it is the one just
                       // before the click that counts.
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
                           // The level is read again one step after the click. The menu flag shows
                           // that choosing the row also closes the menu.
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
            runScript({[] {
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
                           // The offer may come up at any time while the stage is loading.
                           // Answering it inside the polled step means the script does not depend
                           // on when, or whether, it appears.
                           if (auto* offer =
                                   loaded<PanelChallengeAdRoleLevelPoint>()) {  // the start's offer: no
                               offer->on_click_buttonOk();
                               return false;
                           }
                           // The lobby selects stage 3, loads its template and starts it once its first road
                           // segment is in place.
                           auto* lobby = loaded<PanelChallengeMain>();
                           // The selection, the loaded template and the start are separate states.
                           // Asking for all three keeps a start on another stage's template from
                           // counting.
                           if (!lobby || mgrChallengeGame::curStageId != "3" || lobby->loadedStageId != "3" ||
                               !mgrChallengeGame::bStart)
                               return false;
                           std::printf("fact challenge stage %s loaded and started\n",
                                       mgrChallengeGame::curStageId.c_str());
                           return true;
                       }});
        },
        "stage.log");
    EXPECT_TRUE(has(c, "fact lobby settings and menu open")) << c.log;
    EXPECT_TRUE(has(c, "fact challenge stage 3 loaded and started")) << c.log;
}

// The four bonus rows of the menu on the loaded lobby, pressed with the mouse: the load and the enter
// arrive at one drain, before the stage template stands.
struct BonusRow {
    const char* label;
    // Ids below 1000 are the bonus kind started by mgrChallengeEasterEggGame, the others are road
    // stages started by mgrChallengeGame. The level events in the log carry 50000 + id.
    int id;
};

class DebugMenuBonusRow : public DebugMenuE2E, public ::testing::WithParamInterface<BonusRow> {};

TEST_P(DebugMenuBonusRow, EntersItsStageWithTheBonusHudOneStartAndTheStartReportedFirst) {
    // Static, so the steps can read it without capturing, and assigned separately because a static
    // is initialised once while the test body runs for each row. The child gets the value with the
    // fork.
    static BonusRow row;
    row = GetParam();
    const bool ownKind = row.id < 1000;
    // The bound is doubled to 14400 frames, 240 s of game time, because the first two rows are
    // played to their result.
    e2e::ChildRun r = play(
        [] {
            static int starts = 0;
            static bool over = false;
            starts = 0;
            over = false;
            // Both start events feed one counter, so a count of 1 rules out a second start of the
            // same kind as well as an extra start of the other kind.
            auto count = [](const std::any&) { ++starts; };
            KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_EASTER_EGG_GAME_START, count);
            KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START_CHALLENGE, count);
            KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_EASTER_EGG_GAME_OVER,
                                                   [](const std::any&) { over = true; });
            static long startedAt = 0;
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
                       [] {
                           releaseKeys();
                           return clickRow(row.label)();
                       },
                       [] {
                           // The stage runs: its own kind 1.5 s after its template stands, a road stage
                           // once its first segment is in place and the start's offer is declined.
                           if (auto* offer = loaded<PanelChallengeAdRoleLevelPoint>()) {
                               if (offer->buttonOk) click(offer->buttonOk);
                               return false;
                           }
                           bool running =
                               row.id < 1000 ? mgrChallengeEasterEggGame::bStart : mgrChallengeGame::bStart;
                           if (!running) return false;
                           if (startedAt == 0)
                               startedAt = static_cast<long>(engine::Engine::instance().clock().frameCount());
                           // Waits 60 more frames, one second of game time, before reading the
                           // HUD, so a late second start would still be counted. A start seen at
                           // frame 500 is reported from frame 560 on.
                           if (engine::Engine::instance().clock().frameCount() <
                               static_cast<unsigned long>(startedAt + 60))
                               return false;
                           auto* lobby = loaded<PanelChallengeMain>();
                           // A missing node counts as hidden, 0; a missing lobby is printed as -1
                           // below.
                           auto shown = [](engine::ui::Node* n) { return n && n->visible() ? 1 : 0; };
                           std::printf(
                               "fact hud power %d start %d arena %d starts %d\n",
                               lobby ? shown(static_cast<engine::ui::Node*>(lobby->comItemPower)) : -1,
                               lobby ? shown(lobby->buttonStartGame) : -1,
                               lobby ? shown(lobby->buttonStartGameVedIdov) : -1, starts);
                           // A road stage ends the child here, because the frame loop stops once a
                           // quit is requested. The last step therefore matters only to the bonus
                           // kind.
                           if (row.id > 1000) engine::Engine::instance().requestQuit();
                           return true;
                       },
                       [] {
                           // Its own kind is played to its result, which ends the stage when it closes.
                           if (auto* win = loaded<PanelChallengeWinGame>()) {
                               click(win->buttonClose);
                               return false;
                           }
                           if (auto* lost = loaded<PanelChallengeLoseGame>()) {
                               click(lost->buttonRetry);
                               return false;
                           }
                           // Set by the game-over event, not by the panels. The count is printed
                           // once more after that, so a start caused by leaving the stage would
                           // show up as 2.
                           if (!over) return false;
                           std::printf("fact over starts %d\n", starts);
                           engine::Engine::instance().requestQuit();
                           return true;
                       }});
        },
        "bonus.log", 60L * 60 * 4);
    ASSERT_EQ(r.status, 0) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    // Row 1001, for example, is logged as "51001". The searches below include the closing quote,
    // so a longer number cannot match.
    std::string name = std::to_string(50000 + row.id);
    size_t start = r.log.find("\"levelStart\",\"" + name + "\"");
    size_t end = r.log.find("\"levelComplete\",\"" + name + "\"");
    ASSERT_NE(start, std::string::npos) << r.log;
    if (ownKind) {
        EXPECT_TRUE(has(r, "fact hud power 1 start 0 arena 0 starts 1")) << r.log;
        EXPECT_TRUE(has(r, "fact over starts 1")) << r.log;
        ASSERT_NE(end, std::string::npos) << r.log;
        EXPECT_LT(start, end);
        EXPECT_EQ(r.log.find("is not in place"), std::string::npos) << r.log;
    } else {
        // Begins after the power value, which is left open for road stages.
        EXPECT_TRUE(has(r, "start 0 arena 0 starts 1")) << r.log;
        // The child quits about a second after the start, so a road stage may have no
        // levelComplete at all. If there is one, it must come after the start.
        EXPECT_TRUE(end == std::string::npos || start < end) << r.log;
    }
}

INSTANTIATE_TEST_SUITE_P(FourRows, DebugMenuBonusRow,
                         ::testing::Values(BonusRow{"武器彩蛋关卡", 1}, BonusRow{"塔彩蛋关卡", 2},
                                           BonusRow{"常规彩蛋关卡", 1001}, BonusRow{"魔道彩蛋关卡", 1002}),
                         [](const ::testing::TestParamInfo<BonusRow>& i) {
                             // Test names may hold only ASCII letters, digits and underscores, so
                             // the id is used instead of the label: Stage1, Stage2, Stage1001 and
                             // Stage1002.
                             return "Stage" + std::to_string(i.param.id);
                         });

TEST_F(DebugMenuE2E, AfterTheWipeTheNextStartBeginsAfresh) {
    e2e::ChildRun first = play(
        [] {
            runScript({[] {
                           if (!loaded<PanelMain>() || !mItem::Inst) return false;
                           // Gold and stage are set to values a new game does not start with and
                           // are saved, so that a record which survives the wipe can be told apart
                           // in the second child.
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
                           // After the quit the child still flushes its pending record writes, so
                           // the wipe has to hold against that last write too, not only against
                           // the saves just above.
                           engine::Engine::instance().requestQuit();
                           return true;
                       }});
        },
        "first.log");
    // If the gold had not been set, a fresh-looking second start would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(has(first, "fact gold 5000")) << first.log;
    // Uses the same data folder as the first child, which makes it a restart of that game.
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
    // 200 gold and stage 1 are what a new game begins with; a record that came back would show
    // about 5000 gold and stage 9.
    EXPECT_TRUE(has(second, "fact restart gold 200 stage 1")) << second.log;
}

}  // namespace
