/*
 * Drives the back key through simulated input frames and checks what comes out: a /c/exitGame
 * command at the fake backend, or a dialog through ServiceHooks::alertDialog. A test changes the
 * key state first and then calls frame(), where mgrDebug gets its update.
 */
#include "ServiceFixture.h"
#include "debug/mgrDebug.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::Key;

struct DebugKeysTest : ServiceFixture {
    mgrDebug keys;
    void SetUp() override {
        ServiceFixture::SetUp();
        Input::reset();
        db::rixa_db::isThirdExit = true;
    }
    void TearDown() override {
        Input::reset();
        ServiceFixture::TearDown();
    }
    void frame() {
        Input::beginFrame();
        keys.update();
    }
    size_t exits() const { return fake->sentNamed("/c/exitGame").size(); }
};

TEST_F(DebugKeysTest, EachPressOfTheBackKeyAsksToLeaveOnce) {
    Input::keyDown(Key::Back);
    for (int i = 0; i < 3; ++i) frame();  // held for three frames
    // Three updates saw the key down but one command went out, so holding the key does not repeat
    // it.
    EXPECT_EQ(exits(), 1u);
    Input::keyUp(Key::Back);
    frame();
    Input::keyDown(Key::Back);
    frame();
    EXPECT_EQ(exits(), 2u);
}

TEST_F(DebugKeysTest, WithoutTheThirdPartyExitTheBackKeyAsksInADialogOnlyOnce) {
    db::rixa_db::isThirdExit = false;
    mgrSdk::isChnResult = true;
    ServiceHooks::isMainPackageLoaded = [] { return true; };
    int dialogs = 0;
    // The answer callback is dropped, so the dialog still counts as open at the second press.
    ServiceHooks::alertDialog = [&](const std::string&, std::function<void(bool)>) { ++dialogs; };
    for (int press = 0; press < 2; ++press) {
        Input::keyDown(Key::Back);
        frame();
        Input::keyUp(Key::Back);
        frame();
    }
    EXPECT_EQ(dialogs, 1);  // the second press comes while the dialog shows
    EXPECT_EQ(exits(), 0u);
}
