/*
 * Checks the life of a panel: the order of its hooks, the timing of its animations, focus and
 * visibility among stacked panels, and the binding of layout children to fields. TestPanel records
 * hooks in log, so a test opens panels through Director, steps frames at 60 a second and compares
 * the log or the node state. Bound has fields that should bind and fields that should not;
 * Animated turns the animations on.
 */
#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/PanelFixture.h"
#include "ui/base/ExportNode.h"

namespace {

struct Bound : TestPanel<PANEL_STYLE::DIALOG> {
    void getExportNodeNames() override {
        bindExports(*this, *this, "CC_",
                    {exportButton(&Bound::buttonOk, "buttonOk", &Bound::on_click_buttonOk),
                     exportField(&Bound::title, "title"),
                     exportButton(&Bound::wrong, "wrong", &Bound::on_click_buttonOk),
                     exportField(&Bound::missing, "missing")});
    }
    void on_click_buttonOk() { ++clicks; }
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Text* title = nullptr;
    // Starts as a non-null dummy, so the null seen after opening must have been written by the
    // binding. The pointer is compared, not followed.
    engine::ui::Button* wrong = reinterpret_cast<engine::ui::Button*>(1);
    engine::ui::Text* missing = reinterpret_cast<engine::ui::Text*>(1);
    int clicks = 0;
};

struct Animated : TestPanel<PANEL_STYLE::DIALOG> {
    Animated() { bOpenAndCloseAnim = true; }
};

using PanelBaseTest = PanelFixture;

TEST_F(PanelBaseTest, HooksRunInOrderWithoutAnimationWithinTheOpenCall) {
    Bound* p = Director::openPanel<Bound>([](bool ok) {
        Bound* b = Director::findPanel<Bound>();
        b->log.push_back(ok ? "callback" : "failed");
        // The layout exists already: runs at once, before onLoaded.
        b->callIfLoaded([b] { b->log.push_back("fromCallback"); });
    });
    EXPECT_EQ(p->log, (std::vector<std::string>{"focus", "callback", "fromCallback", "onWeight", "onLoaded",
                                                "onOpenComplete"}));
}

TEST_F(PanelBaseTest, OpenAndCloseAnimationTiming) {
    Animated* p = Director::openPanel<Animated>();
    EXPECT_EQ(p->log, (std::vector<std::string>{"focus", "onWeight", "onLoaded"}));
    ASSERT_NE(p->resNode, nullptr);
    EXPECT_FLOAT_EQ(p->resNode->scaleX(), 0);
    EXPECT_FLOAT_EQ(p->resNode->alpha(), 0);
    // The animation ends between frame 26 and frame 29, that is between 0.43 s and 0.48 s.
    // onOpenComplete waits for it, while the three earlier hooks ran inside the open call.
    frames(26);  // 0.43 s
    EXPECT_EQ(p->log.back(), "onLoaded");
    frames(3);
    EXPECT_EQ(p->log.back(), "onOpenComplete");
    EXPECT_NEAR(p->resNode->scaleX(), 1, 1e-3);

    int closed = 0;
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_PANEL_CLOSED, [&](const std::any& e) {
        if (eventValue<PanelBase*>(e) == p) ++closed;
    });
    // The panel is destroyed once its close animation ends, after frame 10 and by frame 14 (0.23
    // s). From then on p must not be followed, and the weak reference tells whether it is gone.
    engine::WeakRef<PanelBase> ref(p);
    p->close(false);
    frames(10);  // 0.17 s: still on its stack
    EXPECT_TRUE(ref);
    EXPECT_EQ(Director::stackOf(PANEL_LAYER::UI).size(), 1u);
    frames(4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Director::stackOf(PANEL_LAYER::UI).empty());
}

TEST_F(PanelBaseTest, FocusAndVisibilityAcrossTwoLayers) {
    using Main = TestPanel<PANEL_STYLE::FULL, PANEL_LAYER::UI>;
    using Dlg = TestPanel<PANEL_STYLE::DIALOG, PANEL_LAYER::UI_TOP>;
    Main* m = Director::openPanel<Main>();
    Dlg* d = Director::openPanel<Dlg>();
    EXPECT_TRUE(m->isFocus);  // another layer: keeps its focus
    EXPECT_TRUE(d->isFocus);
    EXPECT_TRUE(m->visible());
    // A second full-screen panel on the same layer hides the first and takes its focus; closing it
    // gives both back.
    Main* m2 = Director::openPanel<Main>();
    EXPECT_FALSE(m->visible());
    EXPECT_FALSE(m->isFocus);
    EXPECT_TRUE(d->visible());  // layers are evaluated alone
    m2->close(true);
    EXPECT_TRUE(m->visible());
    EXPECT_TRUE(m->isFocus);
    EXPECT_TRUE(d->isFocus);
    // A panel's parent is its layer and the layers share one parent, so the indices compared are
    // those of the layers.
    EXPECT_GT(d->parent()->parent()->getChildIndex(d->parent()),
              m->parent()->parent()->getChildIndex(m->parent()));
}

TEST_F(PanelBaseTest, BindingFindsNestedChildrenAndLeavesWrongTypesNull) {
    Bound* p = Director::openPanel<Bound>();
    ASSERT_NE(p->buttonOk, nullptr);  // inside "box"
    EXPECT_EQ(p->buttonOk->name(), "CC_buttonOk");
    ASSERT_NE(p->title, nullptr);
    EXPECT_EQ(p->wrong, nullptr);  // a text, not a button
    EXPECT_EQ(p->missing, nullptr);
}

TEST_F(PanelBaseTest, ClickRunsOncePerClickHonoursClickDeltaTimeAndStopsAtTheButton) {
    Bound* p = Director::openPanel<Bound>();
    int parentClicks = 0;
    // Counts clicks that bubble up from the button; it stays 0 because the button's click stops
    // there.
    p->resNode->onClick().add([&](engine::ui::Event&) { ++parentClicks; });
    auto& root = engine::ui::Root::instance();
    root.tapNode(p->buttonOk);
    EXPECT_EQ(p->clicks, 1);
    EXPECT_EQ(parentClicks, 0);
    // The earlier tap came before this limit and does not hold the next one back. That next one
    // opens the window: 12 frames (0.2 s) later a tap is dropped, 32 frames (0.53 s) later it
    // counts. The dropped tap did not restart the wait, being just 20 frames (0.33 s) before.
    p->buttonOk->clickDeltaTime = 0.5f;
    root.tapNode(p->buttonOk);
    EXPECT_EQ(p->clicks, 2);
    frames(12);  // 0.2 s
    root.tapNode(p->buttonOk);
    EXPECT_EQ(p->clicks, 2);  // within 0.5 s: ignored
    frames(20);
    root.tapNode(p->buttonOk);
    EXPECT_EQ(p->clicks, 3);
}

}  // namespace
