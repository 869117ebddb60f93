/*
 * Checks the built node tree: lookup by name, construction from a package, controllers,
 * transitions, lists, extension classes and disposal. Most tests open the same test panel and read
 * or change the nodes found in it. Time moves only when a test calls Root::update or steps the
 * engine, which makes transition states predictable. The last two tests encode hand-written
 * package data directly, bypassing the compiler's checks, to see how loading and building cope
 * with content it would reject.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Group.h"
#include "engine/ui/Image.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transition.h"

using namespace engine::ui;

TEST_F(UiTest, SearchIsDepthFirstAndTypedLookupGivesNullForAnotherType) {
    Component* p = openPanel();
    ASSERT_NE(p, nullptr);
    // "box" comes before the outer "dup", so its own child is found first.
    auto* dup = p->getChildAs<Text>("dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->text(), "inner");
    // getDirectChild looks at the panel's own children only, so it finds the outer "dup" that the
    // depth-first search passed over.
    EXPECT_EQ(p->getDirectChild("dup")->parent(), p);
    EXPECT_NE(p->getChildAs<Button>("CC_buttonOk"), nullptr);
    // A node that exists under the name but has another type gives null, just as a missing name
    // does, so callers must test the result either way.
    EXPECT_EQ(p->getChildAs<Text>("CC_buttonOk"), nullptr);
    EXPECT_EQ(p->getChildAs<List>("CC_textTitle"), nullptr);
    EXPECT_EQ(p->getChild("CC_missing"), nullptr);

    // A child tested before its own children, siblings in order.
    Component c;
    auto a = std::make_unique<Component>();
    a->setName("a");
    auto deep = std::make_unique<Graph>();
    deep->setName("x");
    // The alpha marks which "x" was found: the nested one has 0.5, its namesake beside "a" keeps
    // the default. A breadth-first search would return the latter.
    deep->setAlpha(0.5f);
    a->addChild(std::move(deep));
    c.addChild(std::move(a));
    auto x2 = std::make_unique<Graph>();
    x2->setName("x");
    c.addChild(std::move(x2));
    EXPECT_EQ(c.getChild("x")->alpha(), 0.5f);
}

TEST_F(UiTest, LayoutBuildsKindsGeometryAndDrawingData) {
    Component* p = openPanel();
    EXPECT_EQ(p->width(), 576);
    EXPECT_EQ(p->resourceUrl(), "ui://test/PanelTest");
    auto* ok = p->getChildAs<Button>("CC_buttonOk");
    EXPECT_EQ(ok->title(), "确定");
    // Colours print as RRGGBBAA, with FF added for a layout colour that is fully opaque.
    EXPECT_EQ(ok->fillColor()->hex(), "#FF9F1CFF");
    EXPECT_EQ(ok->cornerRadius(), 20);
    auto* title = ok->titleField();
    EXPECT_EQ(title->width(), 200);
    EXPECT_EQ(title->align(), TextAlign::Center);
    auto* head = p->getChildAs<Text>("CC_textTitle");
    EXPECT_TRUE(head->bold());
    EXPECT_EQ(head->width(), 576);  // a sized text keeps its size
    EXPECT_GT(head->textWidth(), 0);
    auto* bar = p->getChildAs<ProgressBar>("CC_progress");
    EXPECT_FLOAT_EQ(bar->ratio(), 0.3f);
    ASSERT_NE(bar->bar(), nullptr);  // made for a layout without its own bar
    // The fill's width follows the ratio: 0.3 of the full 300 is 90. Setting the value to 150 then
    // fills the bar completely.
    EXPECT_FLOAT_EQ(bar->bar()->width(), 90);
    bar->setValue(150);
    EXPECT_FLOAT_EQ(bar->bar()->width(), 300);
    auto* loader = p->getChildAs<Loader>("CC_loaderIcon");
    EXPECT_EQ(loader->url(), "ui://test/icon_coin");
    EXPECT_EQ(loader->color().hex(), "#FFD166FF");
    auto* img = p->getChildAs<Image>("CC_inGroup");
    EXPECT_EQ(img->width(), 64);  // an image takes its item's size
    auto* group = p->getChildAs<Group>("CC_group");
    ASSERT_EQ(img->group(), group);
    // Hiding the group hides its members through effectiveVisible(), so visibility checks should
    // use that and not look at a node's own flag alone.
    group->setVisible(false);
    EXPECT_FALSE(img->effectiveVisible());
    EXPECT_TRUE(p->getChildAs<List>("CC_list")->clipChildren());
    // The six per-object fields exist on every node with their defaults.
    EXPECT_EQ(ok->clickDeltaTime, 0);
    EXPECT_TRUE(ok->clickSound.empty());
    EXPECT_FALSE(ok->hasOriginPos);
    EXPECT_FALSE(ok->kvData.has_value());
}

TEST_F(UiTest, ControllerPageChangeAppliesOverridesAndFiresOnce) {
    Component* p = openPanel();
    Controller* state = p->getController("state");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(p->getControllerAt(0), state);
    auto* sw = p->getChildAs<Graph>("CC_switch");
    EXPECT_EQ(sw->fillColor().hex(), "#06D6A0FF");
    int fired = 0;
    state->onChanged().add([&](Event&) { ++fired; });
    // Page names map to indexes in order, so "off" is index 1. Its overrides for colour and x are
    // applied before this call returns.
    state->setSelectedPage("off");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(state->selectedIndex(), 1);
    EXPECT_EQ(sw->fillColor().hex(), "#E63946FF");
    EXPECT_EQ(sw->x(), 60);
    state->setSelectedIndex(1);  // same page: no event
    state->setSelectedIndex(7);  // no such page: ignored
    EXPECT_EQ(fired, 1);
    // Returning to a page without overrides has to restore what the other page replaced, otherwise
    // x would stay at 60.
    state->setSelectedIndex(0);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(sw->x(), 20);  // back to the layout's own values
    EXPECT_EQ(sw->fillColor().hex(), "#06D6A0FF");
}

TEST_F(UiTest, TransitionCompletesOnceWhetherItEndsOrIsStopped) {
    Component* p = openPanel();
    Transition* in = p->getTransition("in");
    ASSERT_NE(in, nullptr);
    auto* title = p->getChild("CC_textTitle");
    auto* ok = p->getChild("CC_buttonOk");
    int done = 0;
    in->play([&] { ++done; });
    // play() applies the start values of items that begin at time 0 immediately, before any
    // update, so the title does not flash at full opacity.
    EXPECT_EQ(title->alpha(), 0);
    EXPECT_EQ(ok->scaleX(), 1);  // its item starts at 0.05 s
    Root& root = Root::instance();
    // At 0.1 s the button's item has begun, so its scale has now dropped below 1.
    root.update(0.1f);
    EXPECT_GT(title->alpha(), 0);
    EXPECT_LT(ok->scaleX(), 1);
    // These steps bring the clock to about 1.1 s, past the end of the transition. The updates left
    // over must not call the callback again.
    for (int i = 0; i < 10; ++i) root.update(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(in->isPlaying());
    EXPECT_FLOAT_EQ(title->alpha(), 1);
    EXPECT_FLOAT_EQ(ok->scaleX(), 1);

    in->play([&] { ++done; });
    root.update(0.1f);
    // An early stop still counts as completion: it jumps to the end values and runs the callback,
    // taking done to 2. Stopping again when nothing is playing does neither.
    in->stop();
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(title->alpha(), 1);  // stopped at its end values
    in->stop();
    root.update(1.f);
    EXPECT_EQ(done, 2);

    // Disposing the owner while it plays stops it without the callback.
    in->play([&] { ++done; });
    // Unlike stop(), disposal drops the callback, so code waiting for completion will not hear
    // from a panel that was disposed.
    p->dispose();
    root.update(1.f);
    EXPECT_EQ(done, 2);
}

TEST_F(UiTest, ListRenderedWithFewerItemsDisposesTheRest) {
    Component* p = openPanel();
    auto* list = p->getChildAs<List>("CC_list");
    std::vector<int> rendered;
    // Runs inside setNumItems, once per item in index order. The lambda captures rendered by
    // reference, so the vector must outlive any further rendering of the list.
    list->itemRenderer = [&](int i, Node* item) {
        rendered.push_back(i);
        as<Component>(item)->getChildAs<Text>("CC_label")->setText("row " + std::to_string(i));
    };
    list->setNumItems(5);
    EXPECT_EQ(list->numItems(), 5);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->getChildAt(1)->y(), 90);  // 80 high with a gap of 10
    EXPECT_FLOAT_EQ(list->contentHeight(), 5 * 80 + 4 * 10);
    engine::WeakRef<Node> third(list->getChildAt(3)), first(list->getChildAt(0));
    rendered.clear();
    // Shrinking keeps the first two item objects and renders them again, while items 2 to 4 are
    // disposed. The weak reference to index 3 therefore clears at once and the one to index 0
    // stays set.
    list->setNumItems(2);
    EXPECT_EQ(list->numItems(), 2);
    EXPECT_FALSE(third);
    EXPECT_TRUE(first);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1}));
    // Deletes the disposed items now, without waiting for the end of a frame, to show that the
    // remaining rows still hold their text.
    Root::flushRetired();
    EXPECT_EQ(as<Component>(list->getChildAt(1))->getChildAs<Text>("CC_label")->text(), "row 1");
}

TEST_F(UiTest, ExtensionClassIsBuiltForItsUrlAndConstructsAfterItsChildren) {
    struct Score : Component {
        Text* score = nullptr;
        // Called once the item's children exist; a lookup in the constructor would find nothing.
        void constructFromResource() override { score = getChildAs<Text>("cc_score"); }
    };
    // The class is chosen when the object is created, so this must be registered before the panel
    // is opened.
    ObjectFactory::setExtension("ui://test/CustomScore", [] { return std::make_unique<Score>(); });
    Component* p = openPanel();
    auto* s = p->getChildAs<Score>("CC_score");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->score, nullptr);
    EXPECT_EQ(s->x(), 400);  // the instance's own placement
    // Without the registry entry the same item is a plain component.
    ObjectFactory::clearExtensions();
    // The registry is consulted by url on each creation, so a later build is unaffected by the
    // class used earlier. Unknown items and unknown packages both give null.
    auto plain = Package::createObjectFromUrl("ui://test/CustomScore");
    EXPECT_EQ(dynamic_cast<Score*>(plain.get()), nullptr);
    EXPECT_NE(plain, nullptr);
    EXPECT_EQ(Package::createObjectFromUrl("ui://test/Nothing"), nullptr);
    EXPECT_EQ(Package::createObjectFromUrl("ui://nopkg/PanelTest"), nullptr);
}

TEST_F(UiTest, DisposeClearsWeakRefsAtOnceAndDeletesAtEndOfFrame) {
    Component* p = openPanel();
    engine::WeakRef<Node> panel(p), child(p->getChild("CC_buttonOk"));
    struct Binding : engine::Object {};
    // attach() hands the binding to the node and returns a raw pointer, so the binding ends with
    // the node's disposal.
    engine::WeakRef<Binding> binding(p->getChild("CC_buttonOk")->attach(std::make_unique<Binding>()));
    EXPECT_EQ(p->getChild("CC_buttonOk")->findAttachment<Binding>(), binding.get());
    // One call clears the weak references to the panel, its child and the child's attachment, and
    // takes the panel off the root. The memory stays until the frame ends, which is why the raw
    // pointer p can still be read below.
    p->dispose();
    EXPECT_FALSE(binding);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(child);
    EXPECT_EQ(Root::instance().numChildren(), 0);
    EXPECT_TRUE(p->isDisposed());  // still readable until the end of the frame
    Root::install();
    engine::Engine::instance().step(1.0 / 60);
}

TEST_F(UiTest, ItemOfTheWrongShapeIsRefusedWithoutACrash) {
    Json pkg = {
        {"format", 1},
        {"package", "bad"},
        {"items",
         {{{"name", "A"},
           {"kind", "component"},
           {"children",
            {{{"name", "g"}, {"kind", "graph"}, {"gears", {{{"controller", "c"}, {"pages", {{"x", 1}}}}}}}}},
           {"controllers", {{{"name", "c"}, {"pages", {"a", "b"}}}}}}}}};
    // Loading accepts the package although its gear data is malformed. The fault shows only when
    // the item is built, and then as a null result.
    ASSERT_NE(Package::addPackage(LayoutCompiler::encode(pkg)), nullptr);
    EXPECT_EQ(Package::createObject("bad", "A"), nullptr);
    std::string err;
    EXPECT_EQ(Package::addPackage({'U', 'I'}, &err), nullptr);
    EXPECT_FALSE(err.empty());
}

// Bytes that skipped the compiler's checks: an item placing itself (directly, through another item or
// a loader) is refused at build time instead of recursing for ever, and deep bytes do not load.
TEST_F(UiTest, SelfPlacingItemsAreRefusedAndDeepBytesDoNotLoad) {
    // The encoded form names its target by full url, where a layout source gives just the item
    // name.
    auto place = [](const char* name, const char* url) {
        return Json{{"name", name}, {"kind", "component"}, {"src", url}, {"props", Json::object()}};
    };
    Json loader = {{"name", "l"}, {"kind", "loader"}, {"props", {{"url", "ui://cyc/L"}}}};
    Json pkg = {{"format", 1},
                {"package", "cyc"},
                {"items",
                 {{{"name", "A"}, {"kind", "component"}, {"children", {place("me", "ui://cyc/A")}}},
                  {{"name", "B"}, {"kind", "component"}, {"children", {place("c", "ui://cyc/C")}}},
                  {{"name", "C"}, {"kind", "component"}, {"children", {place("b", "ui://cyc/B")}}},
                  {{"name", "L"}, {"kind", "component"}, {"children", {loader}}}}}};
    // A cycle does not stop a package from loading; it is caught when an item is built.
    ASSERT_NE(Package::addPackage(LayoutCompiler::encode(pkg)), nullptr);
    // A contains itself directly, B through C, and L through its loader's url.
    for (const char* item : {"A", "B", "L"}) {
        SCOPED_TRACE(item);
        auto node = Package::createObject("cyc", item);
        ASSERT_NE(node, nullptr);  // the item itself; the inner copy of itself is not built
        auto* c = dynamic_cast<engine::ui::Component*>(node.get());
        ASSERT_NE(c, nullptr);
    }
    // Wraps the value 300 times and stores it under "x", a member with no layout meaning here, so
    // the depth limit must apply to the data as a whole and not just to children.
    Json deep = Json::object();
    for (int i = 0; i < 300; ++i) deep = Json{{"children", Json::array({deep})}};
    pkg = {{"format", 1}, {"package", "deep"}, {"items", {{{"name", "A"}, {"kind", "component"}, {"x", deep}}}}};
    std::string err;
    EXPECT_EQ(Package::addPackage(LayoutCompiler::encode(pkg), &err), nullptr);
    EXPECT_NE(err.find("nested deeper than"), std::string::npos) << err;
}
