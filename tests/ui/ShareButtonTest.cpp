/*
 * Checks when the share button may be seen and what takes it away again. The first test sets the
 * switch list, plain sharing and the recorder's state by hand and asks ShareButton::shows; the
 * second hides a visible button through events dispatched on the spot. That state is static, so
 * the fixture resets it both before and after a test.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graph.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/CoreFixture.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/rixa_db.h"
#include "ui/common/ShareButton.h"
#include "ui/common/mgrVideoRecorder.h"

namespace {

// Takes itself out of the dispatcher when destroyed, so callbacks registered under this stack
// object end with it.
struct Listener : IEventListener {
    bool isListenerValid() override { return true; }
    ~Listener() override { KVEventDispatcher::RemoveEvent(this); }
};

struct ShareButtonTest : CoreFixture {
    void SetUp() override {
        CoreFixture::SetUp();
        db::rixa_db::resetDefaults();
        mgrVideoRecorder::lastRecordVideoTime = 0;
    }
    void TearDown() override {
        db::rixa_db::resetDefaults();
        mgrVideoRecorder::lastRecordVideoTime = 0;
        mgrVideoRecorder::_userOpenVideoRecord = false;
        CoreFixture::TearDown();
    }
};

TEST_F(ShareButtonTest, ShownByItsSwitchWhenAVideoOrThePlainShareIsThere) {
    struct Case {
        std::vector<int> switches;
        bool shareEnabled, video, shows;
    } cases[] = {{{1, 1}, false, false, false},
                 {{1, 1}, true, false, true},
                 {{0, 1}, true, true, false},
                 {{1, 1}, false, true, true},
                 {{}, true, true, false}};
    // shows(0) goes by entry 0: {0, 1} hides the button although both ways to share are there, and
    // an empty list counts as off.
    for (const auto& c : cases) {
        db::rixa_db::share_btn_switchs = c.switches;
        db::rixa_db::isShareEnabled = c.shareEnabled;
        db::rixa_db::isSupportRecordShare = c.video;
        mgrVideoRecorder::_userOpenVideoRecord = c.video;
        mgrVideoRecorder::lastRecordVideoTime = c.video ? 20 : 0;  // a run of 20 s recorded
        EXPECT_EQ(ShareButton::shows(0), c.shows) << c.shareEnabled << c.video;
    }
}

TEST_F(ShareButtonTest, AShareThatWentThroughHidesTheButton) {
    for (const char* event : {BASE_MSG::SDK_SHARE_SUC, BASE_MSG::SDK_VIDEO_SHARE_SUC}) {
        Listener owner;
        engine::ui::Graph button;
        button.setVisible(true);
        ShareButton::hideWhenShared(&owner, &button);
        // The failure event goes first, to show that the button does not react to just any share
        // result.
        KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_SHARE_FAIL, std::string());
        EXPECT_TRUE(button.visible());
        KVEventDispatcher::DispatchEventImm(event, std::string());
        EXPECT_FALSE(button.visible()) << event;
    }
}

}  // namespace
