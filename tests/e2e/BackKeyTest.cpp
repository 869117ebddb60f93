// The back key in the whole game, pressed and answered through the window's events (the same
// conversion the desktop window feeds): Escape asks to leave on the main menu and during a run; "no"
// keeps playing and lets the next press ask again; "yes" saves and ends the game.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "app/Window.h"
#include "e2e/GameChild.h"
#include "e2e/WindowScript.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/data/FileRecord.h"
#include "modes/normal/PanelGame.h"
#include "modes/normal/mgrGame.h"
#include "ui/common/PanelDialog.h"
#include "ui/common/PanelMain.h"

namespace {

using namespace e2e::script;

// Prints the dialog's text as a fact line, because the dialog lives in the child process and the
// test sees only its log. While no dialog is loaded it reports false and prints nothing. The
// lambda keeps the bare pointer, so the label must outlive the script; the callers pass string
// literals.
Step dialogAsks(const char* where) {
    return [where] {
        auto* d = loaded<PanelDialog>();
        if (!d) return false;
        std::printf("fact %s dialog %s\n", where, d->text_desc ? d->text_desc->text().c_str() : "?");
        return true;
    };
}

// The yes answer puts its marker into the record before the click, so the marker is already there
// when the exit saves. The no answer writes nothing, which ties the marker to the yes path.
Step answer(bool yes) {
    return [yes] {
        auto* d = loaded<PanelDialog>();
        if (!d) return false;
        if (yes) FileRecord::setData("backKeyProbe", "saved");  // written only by the exit's save
        click(yes ? d->button_yes : d->button_no);
        return true;
    };
}

// Reports true whether or not a dialog follows. The dialogAsks step after it is what notices the
// dialog.
Step press() {
    return [] {
        pressEscape();
        return true;
    };
}

// Unlike dialogAsks this step does not wait: it prints the state found at that moment and goes on.
// A dialog still open after "no" prints "open", and the test's search for "closed" then fails.
Step noDialog(const char* where) {
    return [where] {
        std::printf("fact %s dialog %s\n", where, loaded<PanelDialog>() ? "open" : "closed");
        return true;
    };
}

// The folder name holds the process id and the test name, so tests running side by side do not
// share a save. Leftovers under the same name are removed first.
struct BackKeyTest : ::testing::Test {
    e2e::fs::path dir;
    void SetUp() override {
        dir = e2e::fs::temp_directory_path() /
              ("e2e_back_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        e2e::fs::remove_all(dir);
        e2e::fs::create_directories(dir);
    }
    void TearDown() override { e2e::fs::remove_all(dir); }
    e2e::ChildRun play(std::function<void()> script) {
        e2e::GameChild child;
        child.dataDir = dir / "data";
        child.autoplay = false;
        // 60 * 60 * 2 = 7200 frames. The scripted player is off, so the run is meant to end
        // through the script's yes answer and not here.
        child.frameBound = 60L * 60 * 2;
        child.before = std::move(script);
        return child.run(dir / "game.log");
    }
    std::string record() const { return e2e::readAll(dir / "data" / "game" / "record_game517"); }
};

TEST_F(BackKeyTest, OnTheMainMenuNoKeepsPlayingAndYesSavesAndQuits) {
    e2e::ChildRun r = play([] {
        // The second press comes after the no answer, so its dialog shows that refusing once does
        // not block the key. The labels "menu" and "again" keep the two dialogs apart in the log.
        runScript({[] { return loaded<PanelMain>() != nullptr; }, press(), dialogAsks("menu"), answer(false),
                   noDialog("after-no"), press(), dialogAsks("again"), answer(true)});
    });
    EXPECT_EQ(r.status, 0) << r.log;  // the game quit before the frame bound
    EXPECT_NE(r.log.find("fact menu dialog 要离开游戏了吗？"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("fact after-no dialog closed"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("fact again dialog 要离开游戏了吗？"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("退出游戏"), std::string::npos) << r.log;
    EXPECT_NE(record().find("saved"), std::string::npos);
}

TEST_F(BackKeyTest, DuringARunTheBackKeyAsksToo) {
    e2e::ChildRun r = play([] {
        runScript({[] {
                       auto* m = loaded<PanelMain>();
                       if (!m || !m->buttonNormalMode) return false;
                       click(m->buttonNormalMode);
                       return true;
                   },
                   [] {
                       // The start prompt takes a swipe once the stage is in.
                       if (mgrGame::bStart) return true;
                       // Even after a swipe this step reports false; only bStart completes it. A
                       // swipe that the prompt did not take therefore does not let the script go
                       // on to the back key.
                       auto* g = loaded<PanelGame>();
                       if (!g || !g->nodeTouchArea || !g->nodeTouchArea->visible()) return false;
                       feed(WindowEvent::PointerDown, 288, 800);
                       feed(WindowEvent::PointerMove, 300, 800);
                       feed(WindowEvent::PointerUp, 300, 800);
                       return false;
                   },
                   press(), dialogAsks("run"), answer(true)});
    });
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("fact run dialog 要离开游戏了吗？"), std::string::npos) << r.log;
    EXPECT_NE(record().find("saved"), std::string::npos);
}

}  // namespace
