/*
 * Runs the steps of a small guide table through mgrGuide and checks the panel that PanelGuide
 * shows for them. A step is started by id, waits for its pre-event or its target node, and
 * completes once its finish events have come in through sendGuideMsg. Completed steps marked bSave
 * go to the "mgrGuide" entry of FileRecord, from which init reads them back. This progress is kept
 * in static members of mgrGuide, so the base fixture resets it before and after a test.
 */
#include <nlohmann/json.hpp>

#include "ScreenFixture.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "ui/common/PanelGuide.h"

namespace {

// Steps: "A" (button, two finish events, saved, then "B"), "B" (tip only, finish "clickGuideMask",
// the last step), "P" (waits for the pre-event "ready"), "U" (not saved, no target, no tip).
constexpr const char* kTables = R"({
  "guide_db": {
    "A": {"id": "A", "nextId": "B", "bSave": true, "statisPoint": 20100, "bindNodeName": "Screen.button",
          "finishEventId": ["e1", "e2"], "tipContent": "tap", "maskType": 1, "soundId": "s1"},
    "B": {"id": "B", "bLastGuide": true, "bSave": true, "finishEventId": ["clickGuideMask"],
          "tipContent": "any", "tipWidgetX": 0.25, "tipWidgetY": 0},
    "P": {"id": "P", "bSave": true, "preEventId": ["ready"], "finishEventId": ["done"], "tipContent": "p"},
    "U": {"id": "U", "finishEventId": ["u"]}
  },
  "sound_db": {"s1": {"id": "s1", "fileName": "sfx_guide_tip.wav"}}
})";

struct GuideTest : ScreenFixture {
    std::unique_ptr<engine::ui::Component> screen;
    engine::ui::Component* button = nullptr;
    void SetUp() override {
        ScreenFixture::SetUp();
        // The base set-up has already loaded the source tables; they are dropped here so that the
        // steps come from kTables alone.
        CfgLoader::reset();
        ASSERT_TRUE(CfgLoader::loadFromText(kTables));
        mgrGuide::init();
        screen = std::make_unique<engine::ui::Component>();
        screen->setSize(576, 1024);
        auto b = std::make_unique<engine::ui::Component>();
        // The button spans x 400 to 520 and y 800 to 900 on the 576 x 1024 screen; the panel test
        // derives its expected positions from these edges.
        b->setXY(400, 800);
        b->setSize(120, 100);
        button = screen->add(std::move(b));
    }
    void TearDown() override {
        screen.reset();
        ScreenFixture::TearDown();
    }
    static PanelGuide* panel() { return Director::findPanel<PanelGuide>(); }
};

TEST_F(GuideTest, DefaultUnlockFinishesEverything) {
    db::rixa_db::b_defaultUnlock = 1;
    mgrGuide::startGuide("A");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_TRUE(mgrGuide::isFinished("A"));
    // Holds although the last step "B" was never started itself.
    EXPECT_TRUE(mgrGuide::isAllGuideFinished());
}

TEST_F(GuideTest, StepWaitsForItsButtonThenCompletesOnBothEventsAndIsSaved) {
    mgrGuide::startGuide("A");
    EXPECT_TRUE(mgrGuide::isGuiding());
    // Guiding but not started: "A" names a bindNodeName whose node is unknown until
    // registerGuideNode is called below.
    EXPECT_FALSE(mgrGuide::bStartGuide);
    mgrGuide::sendGuideMsg("e2");  // before the creation: does not count
    mgrGuide::registerGuideNode("Screen.button", button);
    EXPECT_TRUE(mgrGuide::bStartGuide);
    frames(2);
    ASSERT_NE(panel(), nullptr);
    // The load is not answered in this test, so it stays in the waiting list, where it can be
    // counted.
    EXPECT_EQ(loadsOf("sfx_guide_tip.wav"), 1);
    EXPECT_NE(std::find(statIds().begin(), statIds().end(), "20100"), statIds().end());
    mgrGuide::sendGuideMsg("e1");
    // Had the early "e2" counted, "e1" would have completed the step here.
    EXPECT_TRUE(mgrGuide::bStartGuide);
    mgrGuide::sendGuideMsg("e2");
    // "A" completed, "B" (tip only) runs at once.
    EXPECT_EQ(FileRecord::getData("mgrGuide"), R"({"A":"A"})");
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "B");
    // The step marked bLastGuide is running but not finished, so the whole guide still counts as
    // open.
    EXPECT_FALSE(mgrGuide::isAllGuideFinished());
    mgrGuide::sendGuideMsg("clickGuideMask");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_TRUE(mgrGuide::isAllGuideFinished());

    std::vector<std::string> logs;
    engine::Log::setSink([&](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    // A step in the finished set is refused with a log line and does not run again.
    mgrGuide::startGuide("A");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "引导已完成:A,请勿重复触发!"), logs.end());
}

TEST_F(GuideTest, FinishedSetSurvivesTheRecordAndADamagedRecordIsEmpty) {
    FileRecord::setData("mgrGuide", R"({"A":"A","B":"B"})");
    mgrGuide::init();
    EXPECT_TRUE(mgrGuide::isFinished("A"));
    EXPECT_TRUE(mgrGuide::isAllGuideFinished());
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    // The records are bad in three ways: text that does not parse, an array in place of an object,
    // and an object whose value is a number and not a string.
    for (const char* bad : {"{not json", "[1,2]", R"({"A":1})"}) {
        FileRecord::setData("mgrGuide", bad);
        mgrGuide::init();
        EXPECT_TRUE(mgrGuide::finishedGuideIds.empty()) << bad;
    }
    // One bad entry does not wipe the others.
    FileRecord::setData("mgrGuide", R"({"A":1,"B":"B"})");
    mgrGuide::init();
    EXPECT_FALSE(mgrGuide::isFinished("A"));
    EXPECT_TRUE(mgrGuide::isFinished("B"));
}

TEST_F(GuideTest, UnsavedInvisibleStepRunsAgainAndOpensNoPanel) {
    // "U" has no bSave, so its completion leaves no entry and the second round can start it like
    // the first.
    for (int run = 0; run < 2; ++run) {
        mgrGuide::startGuide("U");
        EXPECT_TRUE(mgrGuide::bWaittingFinishEvent);
        frames(1);
        EXPECT_EQ(panel(), nullptr);
        mgrGuide::sendGuideMsg("u");
        EXPECT_FALSE(mgrGuide::isGuiding());
    }
    EXPECT_FALSE(mgrGuide::isFinished("U"));
}

TEST_F(GuideTest, PendingStepResumesOnItsPreEvent) {
    mgrGuide::startGuide("P");
    EXPECT_TRUE(mgrGuide::isGuiding());
    EXPECT_FALSE(mgrGuide::bStartGuide);
    // "P" has no target node, so the pre-event is all it waits for and the step starts within this
    // call.
    mgrGuide::sendGuideMsg("ready");
    EXPECT_TRUE(mgrGuide::bStartGuide);
    mgrGuide::sendGuideMsg("done");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_TRUE(mgrGuide::isFinished("P"));
}

TEST_F(GuideTest, UnknownStepIsNotStarted) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    mgrGuide::startGuide("nope");
    EXPECT_FALSE(mgrGuide::isGuiding());
}

TEST_F(GuideTest, PanelPlacesTipHoleFingerAndBlockers) {
    mgrGuide::registerGuideNode("Screen.button", button);
    mgrGuide::startGuide("A");
    frames(20);
    PanelGuide* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->labelContent->text(), "tap");
    EXPECT_TRUE(p->graphMask->visible());
    // The hole copies the button: centre 400 + 60 = 460 and 800 + 50 = 850, hand at 400 + 120 *
    // 2/3 = 480.
    EXPECT_FLOAT_EQ(p->graphShow->width(), 120);
    EXPECT_FLOAT_EQ(p->graphShow->x(), 460);  // the hole's centre
    EXPECT_FLOAT_EQ(p->graphShow->y(), 850);
    EXPECT_FLOAT_EQ(p->graphHand->x(), 480);      // 2/3 across the hole
    EXPECT_FLOAT_EQ(p->graphHand->scaleX(), -1);  // near the right edge
    // The blockers border the hole: above it at 800, below at 800 + 100 = 900, left at 400, right
    // at 400 + 120 = 520.
    EXPECT_FLOAT_EQ(p->touchTop->y(), 800);
    EXPECT_FLOAT_EQ(p->touchBottom->y(), 900);
    EXPECT_FLOAT_EQ(p->touchLeft->x(), 400);
    EXPECT_FLOAT_EQ(p->touchRight->x(), 520);
    // The hand moves to 40 + 80 = 120, far enough from the right edge to lose its mirroring.
    button->setXY(40, 300);  // follows the target every frame
    frames(1);
    EXPECT_FLOAT_EQ(p->graphHand->x(), 120);
    EXPECT_FLOAT_EQ(p->graphHand->scaleX(), 1);
    // A target that goes away during the step takes the mask with it on the next frame.
    button->dispose();
    frames(1);
    EXPECT_FALSE(p->graphMask->visible());
}

TEST_F(GuideTest, TipOnlyStepSitsAtItsFractionAndAnyClickCompletesIt) {
    mgrGuide::startGuide("B");
    frames(30);
    PanelGuide* p = panel();
    ASSERT_NE(p, nullptr);
    // A quarter of the width is 144. The y fraction is 0, yet the tip is expected at 512, half the
    // height, and not at the top edge.
    EXPECT_FLOAT_EQ(p->comGuideTip->x(), 576 * 0.25f);
    EXPECT_FLOAT_EQ(p->comGuideTip->y(), 512);
    // "B" finishes on "clickGuideMask" alone, so the tap on this blocker has to send that event.
    engine::ui::Root::instance().tapNode(p->touchTop);
    EXPECT_FALSE(mgrGuide::isGuiding());
    frames(2);
    EXPECT_EQ(panel(), nullptr);
}

}  // namespace
