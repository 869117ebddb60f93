/*
 * Drives the UI widgets through their public calls and simulated touches, then checks what they
 * show, measure and report. Most tests build a widget directly, while those that need a laid-out
 * panel create it from the package the fixture has installed. Web images are played by a loader
 * class that queues its requests in a static list, so a test decides when and in which order the
 * answers arrive. That list and its counter outlive a test and are cleared before use. Engine
 * steps are taken by hand where frame timing matters.
 */
#include "UiFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ComboBox.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Loader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

using namespace engine::ui;

namespace {
// A loader class that answers web URLs later, as the game's image loader does.
struct WebLoader : Loader {
    // Shared by the WebLoader objects, so the index given to answer() is the order in which URLs
    // were requested. The weak reference lets an entry outlast its loader without keeping it
    // alive.
    static inline std::vector<std::pair<engine::WeakRef<Node>, std::string>> requests;
    static inline int freed = 0;
    void loadExternal() override { requests.emplace_back(engine::WeakRef<Node>(this), url()); }
    void freeExternal(const std::shared_ptr<UITexture>&) override { ++freed; }
    static void answer(size_t i, bool ok) {
        // Copies the entry instead of referring into the vector: a success or failure handler that
        // requests another URL would grow the vector and leave a reference dangling.
        auto [ref, url] = requests[i];
        // The static cast holds because loadExternal() above is what fills the list, with its own
        // this. A null pointer stays null through the cast and is caught next.
        auto* l = static_cast<WebLoader*>(ref.get());
        if (!l || l->url() != url) return;  // disposed, or the URL changed meanwhile
        if (!ok) return l->onExternalLoadFailed();
        auto tex = std::make_shared<UITexture>();
        // The URL is kept as the key so a test can tell which answer ended up on screen.
        tex->key = url;
        l->onExternalLoadSuccess(tex);
    }
};
}  // namespace

TEST_F(UiTest, LoaderClassIsReplaceableAndOnlyTheCurrentUrlIsShown) {
    WebLoader::requests.clear();
    WebLoader::freed = 0;
    // Must be set before the panel is opened, because the package builds its loaders through this
    // creator.
    ObjectFactory::setLoaderCreator([] { return std::make_unique<WebLoader>(); });
    Component* p = openPanel();
    auto* l = p->getChildAs<Loader>("CC_loaderIcon");
    ASSERT_NE(dynamic_cast<WebLoader*>(l), nullptr);
    EXPECT_TRUE(WebLoader::requests.empty());  // a package URL is not fetched
    l->setUrl("http://127.0.0.1/a.png");
    l->setUrl("http://127.0.0.1/b.png");
    ASSERT_EQ(WebLoader::requests.size(), 2u);
    // The late answer for a.png finds b.png as the current URL, so answer() returns before making
    // a texture.
    WebLoader::answer(0, true);
    EXPECT_EQ(l->texture(), nullptr);
    WebLoader::answer(1, true);
    ASSERT_NE(l->texture(), nullptr);
    EXPECT_EQ(l->texture()->key, "http://127.0.0.1/b.png");
    l->setUrl("ui://test/CustomScore");  // a component item is made inside the loader
    // Moving to a package item gives back the b.png texture. The count is 1 and not 2 because no
    // texture was made for a.png.
    EXPECT_EQ(WebLoader::freed, 1);
    ASSERT_NE(l->content(), nullptr);
    EXPECT_EQ(l->content()->parent(), l);
    l->setUrl("http://127.0.0.1/c.png");
    EXPECT_EQ(l->content(), nullptr);
    p->dispose();
    WebLoader::answer(2, true);  // the answer for a disposed loader is dropped
    // The plain loader reports a failure for a web URL and shows nothing.
    Loader plain;
    // Built directly and not through the creator, so it runs the base class's own external
    // loading.
    plain.setUrl("http://127.0.0.1/x.png");
    EXPECT_EQ(plain.texture(), nullptr);
}

TEST_F(UiTest, TextIsMeasuredWithTheCjkFont) {
    ASSERT_TRUE(TextMeasure::setDefaultFont("simhei"));
    EXPECT_FALSE(TextMeasure::setDefaultFont("no-such-font"));
    ASSERT_TRUE(TextMeasure::fontAvailable()) << TextMeasure::fontFile();
    Text t;
    t.setFontSize(24);
    t.setText("金币");
    float cjk = t.textWidth();
    // Two glyphs at size 24 give about 2 * 24 = 48; the tolerance of 6 leaves room for the font's
    // own advances.
    EXPECT_NEAR(cjk, 48, 6);  // CJK glyphs are about one em wide
    t.setText("金币金币");
    EXPECT_NEAR(t.textWidth(), 2 * cjk, 2);
    EXPECT_EQ(t.width(), t.textWidth());  // sizes itself by default
    t.setBold(true);
    // Greater or equal, since bold need not widen the glyphs.
    EXPECT_GE(t.textWidth(), 2 * cjk);
    t.setFontSize(48);
    // Four glyphs at twice the size come to about 4 * cjk; asking for more than 3 * cjk leaves a
    // margin for rounding.
    EXPECT_GT(t.textWidth(), 3 * cjk);
    // A fixed width wraps; a shrinking text scales down.
    Text w;
    w.setAutoSize(TextAutoSize::Height);
    w.setSize(100, 10);
    w.setText("one two three four five");
    EXPECT_GT(w.lines().size(), 1u);
    // In this mode the width of 100 stays fixed and the height grows from 10 to hold the wrapped
    // lines.
    EXPECT_GT(w.height(), 10);
    for (auto& line : w.lines()) EXPECT_LE(TextMeasure::measure(line, 24).x, 100);
    Text s;
    s.setAutoSize(TextAutoSize::Shrink);
    s.setSize(50, 40);
    s.setText("a long long line");
    EXPECT_LT(s.drawScale(), 1);
}

TEST_F(UiTest, RichTextStripsMarkupForMeasuringAndKeepsSegments) {
    RichText r;
    r.setText("Get [color=#FFD166][b]100[/b][/color] coins");
    EXPECT_EQ(r.plainText(), "Get 100 coins");
    // The segments are "Get ", "100" and " coins"; only the middle one carries the bold and colour
    // tags.
    ASSERT_EQ(r.segments().size(), 3u);
    EXPECT_TRUE(r.segments()[1].bold);
    // A six-digit colour gets full opacity, which shows as the trailing FF.
    EXPECT_EQ(r.segments()[1].color->hex(), "#FFD166FF");
    EXPECT_FALSE(r.segments()[2].color.has_value());
    Text plain;
    plain.setText("Get 100 coins");
    // The width equals that of the unstyled text, so the bold segment adds nothing to the measure.
    EXPECT_FLOAT_EQ(r.textWidth(), plain.textWidth());
    r.setText("[color=oops]x[/b] [unknown]");  // bad markup is shown, never fatal
    // The bad colour tag and the unmatched closing tag disappear, while a tag of unknown name
    // stays as literal text.
    EXPECT_EQ(r.plainText(), "x [unknown]");
}

TEST_F(UiTest, SliderFollowsTheDragAndComboBoxPicksFromItsPopup) {
    Root& root = Root::instance();
    auto s = std::make_unique<Slider>();
    s->setSize(200, 40);
    Slider* slider = root.add(std::move(s));
    int changes = 0;
    slider->onChanged().add([&](Event&) { ++changes; });
    root.touchBegin(0, {50, 20});
    // The touch is 50 along a width of 200, a quarter of the way, which is 25 on the 0 to 100
    // range.
    EXPECT_DOUBLE_EQ(slider->value(), 25);
    root.touchMove(0, {400, 500});  // beyond the end, still captured
    root.touchEnd(0, {400, 500});
    EXPECT_DOUBLE_EQ(slider->value(), 100);
    // One change for the press (to 25) and one for the move (to 100). The release at the same
    // point adds none.
    EXPECT_EQ(changes, 2);

    auto c = std::make_unique<ComboBox>();
    c->setXY(0, 100);
    c->setSize(200, 40);
    c->setItems({"one", "two", "three"});
    c->setValues({"1", "2", "3"});
    ComboBox* combo = root.add(std::move(c));
    // The first item is shown without any explicit selection.
    EXPECT_EQ(combo->title(), "one");
    int picked = 0;
    combo->onChanged().add([&](Event&) { ++picked; });
    root.tapNode(combo);
    ASSERT_TRUE(combo->popupOpen());
    // The popup's entries are found from the root and named by zero-based index, so "item2" is the
    // third one, "three".
    root.tapNode(root.getChild("item2"));
    EXPECT_FALSE(combo->popupOpen());
    EXPECT_EQ(combo->selectedIndex(), 2);
    EXPECT_EQ(combo->value(), "3");
    EXPECT_EQ(combo->title(), "three");
    EXPECT_EQ(picked, 1);
}

TEST_F(UiTest, FrameHooksRunWhileTheirOwnerIsOnStage) {
    Root& root = Root::instance();
    Root::install();
    Component* p = openPanel();
    int ticks = 0, free = 0;
    root.addFrameHook(p, [&] { ++ticks; });
    // A hook without an owner has no stage to follow, so it runs until it is removed by its id.
    int id = root.addFrameHook(nullptr, [&] { ++free; });
    engine::Engine::instance().step(1.0 / 60);
    auto owned = root.removeChild(p);  // off stage: paused
    engine::Engine::instance().step(1.0 / 60);
    root.addChild(std::move(owned));
    engine::Engine::instance().step(1.0 / 60);
    p->dispose();
    root.removeFrameHook(id);
    engine::Engine::instance().step(1.0 / 60);
    // Of the four steps, the owned hook runs in the first and third: the panel is off stage in the
    // second and disposed before the fourth. The free hook runs in the first three and is removed
    // before the last.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(free, 3);
}

TEST_F(UiTest, GraphHostsASceneObjectThroughAWeakRef) {
    engine::Scene& scene = engine::Scene::instance();
    scene.reset();
    engine::SceneObject* fx = scene.createObject("fx");
    Graph holder;
    holder.setNativeObject(fx);
    EXPECT_EQ(holder.nativeSceneObject(), fx);
    fx->destroyImmediate();
    // The graph outlives the object it shows and must report null at once, with no frame in
    // between.
    EXPECT_EQ(holder.nativeObject(), nullptr);
    scene.reset();
}

// A widget built before its icons' package is installed shows them once the package arrives.
TEST_F(UiTest, ALoaderWhoseItemIsMissingShowsItOnceItsPackageIsAdded) {
    // Only compiles the package; its bytes are held back so the loaders can ask for items that are
    // not there yet.
    auto r = LayoutCompiler::compileSource(
        R"({"package": "late", "items": {"icon": {"kind": "image", "color": "#FF0000", "size": [20, 20]},
                                         "badge": {"size": [30, 10]}}})",
        "late.json", "late");
    ASSERT_TRUE(r.ok);
    auto image = std::make_unique<Loader>();
    auto comp = std::make_unique<Loader>();
    auto gone = std::make_unique<Loader>();
    image->setUrl("ui://late/icon");
    comp->setUrl("ui://late/badge");
    gone->setUrl("ui://late/icon");
    // This loader goes away while still waiting, so adding the package later must not reach it.
    gone->dispose();
    gone.reset();
    // Green tells the two states apart: 1 for the untinted loader, 0 once the #FF0000 item is
    // shown.
    EXPECT_EQ(image->color().g, 1.0f);
    EXPECT_EQ(comp->content(), nullptr);
    ASSERT_NE(Package::addPackage(r.bytes), nullptr);
    EXPECT_FLOAT_EQ(image->color().g, 0.0f);
    ASSERT_NE(comp->content(), nullptr);
    EXPECT_FLOAT_EQ(comp->content()->width(), 30.0f);
    // A second package changes nothing for loaders already shown.
    auto other = LayoutCompiler::compileSource(R"({"package": "other", "items": {"x": {}}})", "o.json", "other");
    ASSERT_NE(Package::addPackage(other.bytes), nullptr);
    // A loader that built its item again for the unrelated package would have a second child here.
    EXPECT_EQ(comp->children().size(), 1u);
    Package::removeAllPackages();
}
