/*
 * Drives the UI tree with synthetic touches, keys and text and checks which nodes hear about them.
 * Most tests place nodes under the shared Root, attach listeners that count or record calls, then
 * send a press, moves and a release straight to Root. Two tests instead queue the input through
 * engine::Input and step the engine for one frame, which must reach the same handlers. The last
 * test covers Input alone, whose state is global and so is reset at both ends.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Graph.h"
#include "engine/ui/List.h"
#include "engine/ui/TextInput.h"

using namespace engine::ui;

namespace {
// A filled square placed in a parent, for pointer tests.
template <typename T = Graph>
T* box(Component* parent, const char* name, float x, float y, float w, float h) {
    // The parent takes ownership, so the returned raw pointer is valid only while the node stays
    // in the tree.
    auto n = std::make_unique<T>();
    n->setName(name);
    n->setXY(x, y);
    n->setSize(w, h);
    // A hit test passes through a component with no fill, so other types are made opaque to be
    // touchable, while a Graph gets a drawn rectangle.
    if constexpr (std::is_same_v<T, Graph>)
        n->drawRect(0, {}, {1, 1, 1, 1});
    else
        n->setOpaque(true);
    return parent->add(std::move(n));
}
}  // namespace

TEST_F(UiTest, RootScalesByMatchWidthOrHeight) {
    struct Case {
        float w, h, scale, rootW, rootH;
    };
    // The scale is the smaller of w / 576 and h / 1024, and the root size is the screen divided by
    // it. For 1080x2400 the ratios are 1.875 and about 2.34, so 1.875 wins and the height becomes
    // 2400 / 1.875 = 1280.
    const Case cases[] = {
        {576, 1024, 1, 576, 1024},              // exact
        {1080, 2400, 1.875f, 576, 1280},        // tall: width matches, more design height
        {2048, 1536, 1.5f, 2048 / 1.5f, 1024},  // wide: height matches
        {288, 512, 0.5f, 576, 1024},
    };
    Root& r = Root::instance();
    for (const Case& c : cases) {
        r.setScreenSize(c.w, c.h);
        EXPECT_FLOAT_EQ(r.contentScale(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.width(), c.rootW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.height(), c.rootH) << c.w << "x" << c.h;
    }
    // Coordinates convert between design units and screen pixels.
    r.setScreenSize(1080, 2400);
    Graph* g = box(&r, "g", 100, 200, 50, 50);
    // Global coordinates are screen pixels: 100 * 1.875 = 187.5 and 200 * 1.875 = 375. localToRoot
    // below stays in design units, hence 100 + 10 = 110.
    glm::vec2 s = g->localToGlobal({0, 0});
    EXPECT_FLOAT_EQ(s.x, 187.5f);
    EXPECT_FLOAT_EQ(s.y, 375);
    glm::vec2 back = g->globalToLocal(s);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(g->localToRoot({10, 0}).x, 110, 1e-3);
    EXPECT_EQ(r.hitTest({187.5f + 10, 375 + 10}), g);
}

TEST_F(UiTest, PivotScaleAndRotationMoveTheHitArea) {
    Root& r = Root::instance();
    Graph* g = box(&r, "g", 100, 100, 100, 50);
    // The third argument makes the position refer to the pivot, so the box covers x 50 to 150 and
    // y 75 to 125 instead of starting at (100, 100).
    g->setPivot(0.5f, 0.5f, true);  // (100, 100) is now its centre
    EXPECT_EQ(r.hitTest({60, 90}), g);
    EXPECT_NE(r.hitTest({160, 90}), g);
    g->setRotation(90);  // now 50 wide and 100 high around the same centre
    EXPECT_EQ(r.hitTest({100, 140}), g);
    EXPECT_NE(r.hitTest({60, 100}), g);
    g->setRotation(0);
    // Scaling also works around the pivot: the area becomes x 0 to 200 and y 50 to 150, which
    // takes in (10, 100).
    g->setScale(2, 2);
    EXPECT_EQ(r.hitTest({10, 100}), g);
    g->setVisible(false);
    // With the only child hidden, the hit falls back to the root itself, not to null.
    EXPECT_EQ(r.hitTest({100, 100}), &r);
}

TEST_F(UiTest, TapClicksOnlyWhenReleasedOnTheNodeItWasPressedOn) {
    Root& r = Root::instance();
    auto* b = box<Button>(&r, "b", 0, 0, 100, 100);
    box(&r, "other", 200, 0, 100, 100);
    std::vector<std::string> seen;
    b->onTouchBegin().add([&](Event&) { seen.push_back("begin"); });
    b->onTouchEnd().add([&](Event&) { seen.push_back("end"); });
    b->onClick().add([&](Event& e) {
        seen.push_back("click");
        EXPECT_EQ(e.initiator, b);
    });
    b->onRollOut().add([&](Event&) { seen.push_back("out"); });
    r.touchBegin(0, {50, 50});
    EXPECT_TRUE(b->isDown());
    r.touchMove(0, {60, 60});
    r.touchEnd(0, {60, 60});
    // The roll-out comes last even though the pointer never left the button: lifting the finger
    // ends the hover as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "click", "out"}));
    EXPECT_FALSE(b->isDown());

    seen.clear();
    r.touchBegin(0, {50, 50});
    // Leaving the button fires its roll-out and clears the down state at once. The release then
    // lands on "other", so the button gets neither an end nor a click.
    r.touchMove(0, {250, 50});  // slides off onto another node
    EXPECT_FALSE(b->isDown());
    r.touchEnd(0, {250, 50});
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "out"}));

    // The input queue feeds the same path during a frame.
    seen.clear();
    engine::Input::install();
    Root::install();
    // The tap is only queued here; the handlers run inside step().
    engine::Input::tap(50, 50);
    engine::Engine::instance().step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "click", "out"}));
}

TEST_F(UiTest, CaptureKeepsMoveAndEndEventsOnTheCapturingNode) {
    Root& r = Root::instance();
    Graph* pad = box(&r, "pad", 0, 0, 100, 100);
    int moves = 0, ends = 0;
    // Capture is requested while the press is being dispatched and lasts for that pointer until
    // its release.
    pad->onTouchBegin().add([](Event& e) { e.captureTouch(); });
    pad->onTouchMove().add([&](Event& e) {
        ++moves;
        EXPECT_EQ(e.sender, pad);
    });
    pad->onTouchEnd().add([&](Event&) { ++ends; });
    Graph* plain = box(&r, "plain", 0, 200, 100, 100);
    int plainMoves = 0;
    plain->onTouchMove().add([&](Event&) { ++plainMoves; });
    r.touchBegin(0, {50, 50});
    // Nothing lies under (400, 400), so this move reaches pad only through the capture. The next
    // one brings pad to 2 and plain to 1.
    r.touchMove(0, {400, 400});  // far outside
    r.touchMove(0, {50, 250});   // over the other node: both see it
    r.touchEnd(0, {400, 400});
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(plainMoves, 1);
    // Without capture a node loses the pointer once it leaves.
    r.touchBegin(0, {50, 250});
    r.touchMove(0, {400, 400});
    EXPECT_EQ(plainMoves, 1);
    r.touchEnd(0, {400, 400});
}

TEST_F(UiTest, StopPropagationKeepsTheClickFromAncestors) {
    Root& r = Root::instance();
    auto* panel = box<Component>(&r, "panel", 0, 0, 300, 300);
    auto* b = box<Button>(panel, "b", 10, 10, 100, 100);
    int panelClicks = 0, buttonClicks = 0, rootClicks = 0;
    panel->onClick().add([&](Event&) { ++panelClicks; });
    r.onClick().add([&](Event&) { ++rootClicks; });
    // The id returned by add() is kept because it is the handle for removing this listener later.
    int id = b->onClick().add([&](Event& e) {
        ++buttonClicks;
        e.stopPropagation();
    });
    r.tapNode(b);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(panelClicks, 0);
    EXPECT_EQ(rootClicks, 0);
    b->onClick().remove(id);
    // With the stopping listener gone, the same tap bubbles from the button through the panel to
    // the root.
    r.tapNode(b);
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(rootClicks, 1);
    // A handler that disposes the tree mid-dispatch is safe.
    b->onClick().add([&](Event&) { panel->dispose(); });
    // The panel is disposed while the click is still at the button, with the panel and the root
    // yet to come on its path. It leaves the root's child list immediately.
    r.tapNode(b);
    EXPECT_EQ(r.numChildren(), 0);
}

TEST_F(UiTest, UntouchableAndPlainComponentsLetTouchesThrough) {
    Root& r = Root::instance();
    Graph* below = box(&r, "below", 0, 0, 100, 100);
    auto layer = std::make_unique<Component>();  // a full-screen container without a fill
    layer->setSize(576, 1024);
    Component* top = r.add(std::move(layer));
    EXPECT_EQ(r.hitTest({50, 50}), below);
    Graph* cover = box(top, "cover", 0, 0, 100, 100);
    EXPECT_EQ(r.hitTest({50, 50}), cover);
    // An untouchable node is skipped, and since its container has no fill either, the hit goes on
    // to the sibling behind.
    cover->setTouchable(false);
    EXPECT_EQ(r.hitTest({50, 50}), below);
}

TEST_F(UiTest, ListItemClickAndDragScrollWithoutClick) {
    Component* p = openPanel();
    auto* list = p->getChildAs<List>("CC_list");
    list->setNumItems(10);  // 890 high in a 300 high list
    Node* clicked = nullptr;
    list->onClickItem().add([&](Event& e) { clicked = e.item; });
    Root& r = Root::instance();
    r.tapNode(list->getChildAt(1));
    EXPECT_EQ(clicked, list->getChildAt(1));
    clicked = nullptr;
    // The press starts 250 down the 300 high list, on an item. Dragging up by 200 scrolls the
    // content by the same amount, and that movement cancels the click the item would otherwise
    // get.
    glm::vec2 start = list->localToGlobal({100, 250});
    r.touchBegin(0, start);
    r.touchMove(0, start - glm::vec2(0, 200));
    r.touchEnd(0, start - glm::vec2(0, 200));
    EXPECT_EQ(clicked, nullptr);
    EXPECT_FLOAT_EQ(list->scrollPos(), 200);
    EXPECT_FLOAT_EQ(list->getChildAt(0)->y(), -200);
    // Positions past the end are clamped to content height minus view height, 890 - 300 = 590.
    list->setScrollPos(10000);
    EXPECT_FLOAT_EQ(list->scrollPos(), list->maxScrollPos());
    EXPECT_FLOAT_EQ(list->maxScrollPos(), 890 - 300);
    // Touches outside the list's clip rectangle do not reach its hidden items.
    EXPECT_NE(r.hitTest(list->localToGlobal({100, -20})), list->getChildAt(0));
}

TEST_F(UiTest, TextInputTakesTypedTextWhileFocused) {
    Root& r = Root::instance();
    auto in = std::make_unique<TextInput>();
    in->setSize(200, 40);
    in->setMaxLength(4);
    TextInput* t = r.add(std::move(in));
    int changes = 0, submits = 0;
    t->onChanged().add([&](Event&) { ++changes; });
    t->onSubmit().add([&](Event&) { ++submits; });
    engine::Input::install();
    Root::install();
    engine::Input::text("ab");
    engine::Engine::instance().step(1.0 / 60);
    EXPECT_EQ(t->text(), "");  // no focus yet
    r.tapNode(t);
    // The limit of 4 counts characters, not UTF-8 bytes: the five typed are cut to "ab数字", then
    // Backspace removes one whole character. That makes two change events, one for the text and
    // one for the deletion.
    engine::Input::text("ab数字x");
    engine::Input::keyDown(engine::Key::Backspace);
    engine::Input::keyDown(engine::Key::Enter);
    engine::Engine::instance().step(1.0 / 60);
    EXPECT_EQ(t->text(), "ab数");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(submits, 1);
    EXPECT_TRUE(engine::Input::wasKeyPressed(engine::Key::Enter));
}

TEST(Input, KeysAreHeldUntilReleasedAndPressedOnlyInTheirFrame) {
    engine::Input::reset();
    engine::Input::keyDown(engine::Input::keyFromSdl('q'));
    // Queued input becomes visible only at beginFrame(), which also drops the previous frame's
    // pressed keys while leaving held ones alone.
    engine::Input::beginFrame();
    EXPECT_TRUE(engine::Input::wasKeyPressed(engine::keyForChar('Q')));
    engine::Input::keyDown(engine::Key::F1);
    engine::Input::beginFrame();
    EXPECT_FALSE(engine::Input::wasKeyPressed(engine::keyForChar('q')));
    EXPECT_TRUE(engine::Input::isKeyHeld(engine::keyForChar('q')));
    EXPECT_TRUE(engine::Input::wasKeyPressed(engine::Key::F1));
    engine::Input::keyUp(engine::keyForChar('q'));
    engine::Input::touchBegin(1, 2, 3);
    engine::Input::beginFrame();
    EXPECT_FALSE(engine::Input::isKeyHeld(engine::keyForChar('q')));
    EXPECT_TRUE(engine::Input::isTouching(3));
    // The two events are the release of q and the touch, whose third argument is the pointer id
    // that isTouching() looks up.
    ASSERT_EQ(engine::Input::frameEvents().size(), 2u);
    EXPECT_EQ(engine::Input::keyFromSdl(0x4000003A /* F1 */), engine::Key::F1);
    engine::Input::reset();
}
