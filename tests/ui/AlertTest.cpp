/*
 * Checks the toasts, the message dialog and the advertisement dialog that mgrAlert opens, on a
 * clock stepped at 60 frames a second. Toast lines live in the static ViewTipItem::itemList,
 * newest first, so the fixture clears that list around each test. A test raises an alert, steps
 * frames past an animation, then reads the list, the hit test or the open panels. A dialog is
 * looked up again after a close, since its old pointer may no longer be valid.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/PanelFixture.h"
#include "framework/services/SdkStruct.h"
#include "ui/common/PanelAdDialog.h"
#include "ui/common/PanelDialog.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"

namespace {

struct AlertTest : PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        ViewTipItem::reset();
        ViewTipItem::init();
    }
    void TearDown() override {
        ViewTipItem::reset();
        mgrAlert::reset();
        PanelFixture::TearDown();
    }
    // Text and height of the lines still running, in list order. Empty slots and finished lines
    // are left out, as a finished line stays in the list for reuse.
    static std::vector<std::pair<std::string, float>> showing() {
        std::vector<std::pair<std::string, float>> out;
        for (auto& r : ViewTipItem::itemList) {
            if (r && !r->isDone()) out.push_back({r->m_text, r->y()});
        }
        return out;
    }
};

TEST_F(AlertTest, ToastsStackToFourAndTheFifthTakesTheOldestLine) {
    for (const char* t : {"a", "b", "c", "d"}) mgrAlert::alertText(t);
    // The pointer is kept to prove reuse: with four lines up, "e" takes the object of "a" from the
    // back to the front instead of making a fifth. Line k sits at -150 - 70 * k, so "b", now at
    // index 3, ends at -360.
    ViewTipItem* oldest = ViewTipItem::itemList.back().get();
    mgrAlert::alertText("e");
    EXPECT_EQ(ViewTipItem::itemList.size(), 4u);
    EXPECT_EQ(ViewTipItem::itemList.front().get(), oldest);
    using P = std::pair<std::string, float>;
    EXPECT_EQ(showing(), (std::vector<P>{{"e", -150}, {"d", -220}, {"c", -290}, {"b", -360}}));
    frames(60 * 2 + 30);  // 2.5 s: all done
    EXPECT_TRUE(showing().empty());
    mgrAlert::alertText("f");  // a finished line takes the newest slot
    EXPECT_EQ(showing(), (std::vector<P>{{"f", -150}}));
}

TEST_F(AlertTest, SameTextWhileShownRestartsItsLine) {
    mgrAlert::alertText("same");
    mgrAlert::alertText("other");
    frames(60 * 2);  // 2 s into the 2.4 s of "same"
    mgrAlert::alertText("same");
    using P = std::pair<std::string, float>;
    EXPECT_EQ(showing(), (std::vector<P>{{"other", -150}, {"same", -220}}));  // no line moved
    ViewTipItem* same = ViewTipItem::itemList[1].get();
    EXPECT_FLOAT_EQ(same->animNode->scaleX(), 0);  // pops in again
    // After these 60 frames "other" has run 3 s, past its 2.4 s, while "same" is 1 s into its
    // restarted run. The 90 frames further down bring it to 2.5 s.
    frames(60);
    EXPECT_FALSE(same->isDone());  // "other" has ended, "same" holds on
    EXPECT_TRUE(ViewTipItem::itemList[0]->isDone());
    frames(60 + 30);
    EXPECT_TRUE(same->isDone());
}

// The lobby's own toasts over buttons at the height of the newest line: the toast never takes the tap,
// neither while it shows nor after it has gone, and 3 s after the last one every line is done.
TEST_F(AlertTest, AToastNeverTakesATapFromTheButtonsUnderIt) {
    const char* first = "当前已经是第1关了~";
    const char* next = "通关第1关后才可解锁下一关";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> toasts;  // text, frames before the next
    } cases[] = {
        {"one text repeated",
         {{first, 8}, {first, 8}, {first, 8}, {first, 8}, {first, 8}, {first, 8}, {first, 8}, {first, 8}}},
        {"two alternating past the line limit",
         {{first, 6},
          {next, 6},
          {"a", 6},
          {"b", 6},
          {first, 6},
          {next, 6},
          {"c", 6},
          {first, 6},
          {next, 6},
          {"d", 6},
          {first, 6},
          {next, 6}}},
        {"a repeat during the fade", {{first, 130}, {next, 10}, {first, 6}, {next, 130}, {first, 4}}},
        {"eight rounds of both", {}},
    };
    for (int i = 0; i < 8; ++i) {
        cases[3].toasts.push_back({first, 20});
        cases[3].toasts.push_back({next, 20});
    }
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::UI);
    ASSERT_NE(layer, nullptr);
    auto made = std::make_unique<engine::ui::Button>();
    made->setSize(engine::ui::Root::instance().width(), 56);
    made->setXY(0, 246);  // the band of the newest toast line
    engine::ui::Button* under = static_cast<engine::ui::Button*>(layer->add(std::move(made)));
    // The hit test may return a node inside the button, so the parents are climbed until the
    // button is met or the tree ends.
    auto hitsButton = [&](float x, float y) {
        for (engine::ui::Node* n = engine::ui::Root::instance().hitTest({x, y}); n; n = n->parent())
            if (n == under) return true;
        return false;
    };
    for (const auto& c : cases) {
        for (const auto& [text, wait] : c.toasts) {
            mgrAlert::alertText(text);
            // Two frames put the toast on show before the point is tested, and the rest of the
            // wait follows. A wait below 2 would give a negative count; the smallest in the table
            // is 4.
            frames(2);
            EXPECT_TRUE(hitsButton(288, 274)) << c.name << ": the button under a showing toast answers";
            frames(wait - 2);
        }
        frames(60 * 3);
        for (auto& r : ViewTipItem::itemList) {
            ASSERT_TRUE(r);
            EXPECT_TRUE(r->isDone()) << c.name << ": " << r->m_text;
            EXPECT_FALSE(r->visible()) << c.name << ": a line stays up after its toast";
        }
        // Fifteen points spread over the button, which runs from y 246 to 302, so that a leftover
        // line covering just a part of it would show.
        for (float x : {10.f, 150.f, 288.f, 420.f, 566.f})
            for (float y : {248.f, 274.f, 300.f})
                EXPECT_TRUE(hitsButton(x, y)) << c.name << " at " << x << "," << y;
    }
}

TEST_F(AlertTest, DialogButtonsCloseThenRunTheirAction) {
    int yes = 0, no = 0;
    mgrAlert::alertDialog(
        "desc", [&] { ++yes; }, [&] { ++no; }, true);
    PanelDialog* d = Director::findPanel<PanelDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->panelLayer, PANEL_LAYER::UI_TOP);
    EXPECT_EQ(d->text_desc->text(), "desc");
    EXPECT_FALSE(d->button_no->visible());
    frames(30);  // the open animation
    // The action has run by the time the tap returns, but the panel leaves after its close
    // animation, hence the 20 frames before it is looked up.
    engine::ui::Root::instance().tapNode(d->button_yes);
    EXPECT_EQ(yes, 1);
    frames(20);
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
    EXPECT_EQ(no, 0);
}

TEST_F(AlertTest, DialogWithoutContextClosesWithoutCallbacks) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    Director::openPanel<PanelDialog>();
    // No frames run after the opening, so the panel must have closed within openPanel itself.
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
}

TEST_F(AlertTest, AdDialogClosesOnItsOwnAdvertisementOnly) {
    int asked = 0;
    mgrAlert::alertAdDialog("watch?", "free_energy", [&] { ++asked; });
    PanelAdDialog* d = Director::findPanel<PanelAdDialog>();
    ASSERT_NE(d, nullptr);
    frames(30);
    engine::ui::Root::instance().tapNode(d->button_yes);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(Director::findPanel<PanelAdDialog>(), nullptr);  // yes leaves it open
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"super_gun", "", false});
    // Time enough for a close animation: without it the panel would still be found even if the
    // other id had started closing it.
    frames(20);
    EXPECT_NE(Director::findPanel<PanelAdDialog>(), nullptr);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"free_energy", "", false});
    frames(20);
    EXPECT_EQ(Director::findPanel<PanelAdDialog>(), nullptr);
}

}  // namespace
