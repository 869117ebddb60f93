// The debug tools nothing in the game opens: the item cheat, the floating button, the pick list, the
// option widget, the editor stubs and widgets, the frame-rate overlay, the test script, and the keys
// and tap sequence that open the menu.
#include "DebugFixture.h"
#include "debug/CustomEditorOption.h"
#include "debug/DebugGoldFinger.h"
#include "debug/DebugItem.h"
#include "debug/DebugStubs.h"
#include "debug/EditorList.h"
#include "debug/EditorWidgets.h"
#include "debug/FpsGUI.h"
#include "debug/MainTest.h"
#include "engine/input/Input.h"
#include "engine/res/TemplateAsset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComboBox.h"
#include "engine/ui/List.h"
#include "engine/ui/TextInput.h"
#include "framework/assets/ResLoader.h"
#include "support/PackedContent.h"

namespace {

using Labels = std::vector<std::string>;

// Adds one reader on top of the shared fixture, so that the list tests can compare row titles as
// plain strings.
struct DebugPanelsTest : DebugFixture {
    // A null list gives an empty vector, and children that are not buttons are skipped, so a
    // position in the result equals a row number only when each row is a button. Callers that take
    // `front()` need at least one button row.
    static std::vector<std::string> titles(engine::ui::List* list) {
        std::vector<std::string> out;
        for (int i = 0; list && i < list->numItems(); ++i)
            if (auto* b = dynamic_cast<engine::ui::Button*>(list->getChildAt(i))) out.push_back(b->title());
        return out;
    }
};

TEST_F(DebugPanelsTest, TheItemPanelListsATypeAndChangesTheSelectedAmount) {
    DebugItem* p = open<DebugItem>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->options, nullptr);
    ASSERT_NE(p->options->tab, nullptr);
    EXPECT_EQ(p->options->tab->items(), (Labels{"货币", "物品", "特殊"}));
    EXPECT_EQ(p->_allItems, mItem::getAllItem(1));
    EXPECT_EQ(titles(p->itemScroll).front(), "[1]钻石    " + std::to_string(amount("1")));

    // The chooser's second option lists the rows of type 2 in table order.
    p->options->tab->setSelectedIndex(1);
    // The selection is set first and the change event is then fired by hand, because the panel's
    // handler is what this checks: it has to read the new index and refill both the type and the
    // item list.
    engine::ui::Event changed;
    p->options->tab->onChanged().call(changed);
    EXPECT_EQ(p->_curItemType, 2);
    EXPECT_EQ(p->_allItems, mItem::getAllItem(2));

    // A valid amount is typed before any row is selected, so the refusal can only come from the
    // missing selection.
    p->inputBox->setText("5");
    p->on_click_btnAdd();
    EXPECT_EQ(toasts.back(), "先选择一个物品.");
    // Gives item 3 a known stock, from which the amounts in the cases below are counted.
    setAmount("3", 3);
    tapNode(p->itemScroll->getChildAt(0));  // row "[3]体力"
    EXPECT_EQ(p->_curSelectItem, "3");
    EXPECT_EQ(toasts.back(), "选中[3]");

    struct Case {
        const char* typed;
        int after;
        const char* toast;
    };
    // The cases run in order on one running stock. From 3, "-5" would go below zero and is
    // refused; "abc" and "0" change nothing and raise no toast; "4" gives 3 + 4 = 7; "-2" then
    // gives 7 - 2 = 5. Moving a row changes the expected numbers of the rows after it.
    for (Case c : {Case{"-5", 3, "数量不足"}, Case{"abc", 3, "选中[3]"}, Case{"0", 3, "选中[3]"},
                   Case{"4", 7, "改变[3]数量4"}, Case{"-2", 5, "改变[3]数量-2"}}) {
        // Restarts the toast list with the selection message, so a case that raises no toast still
        // finds that message last. It also keeps `back()` valid.
        toasts = {"选中[3]"};
        p->inputBox->setText(c.typed);
        p->on_click_btnAdd();
        EXPECT_EQ(amount("3"), c.after) << c.typed;
        EXPECT_EQ(toasts.back(), c.toast) << c.typed;
    }
    // The rows show the new amount; the selection stays.
    EXPECT_EQ(titles(p->itemScroll).front(), "[3]体力    5");
    EXPECT_EQ(p->_curSelectItem, "3");
}

TEST_F(DebugPanelsTest, TheFloatingButtonOpensTheMenuOnATapAndDragsOnAHold) {
    auto* f = open<DebugGoldFinger>();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->buttonOpen, nullptr);
    EXPECT_EQ(f->panelLayer, PANEL_LAYER::TOP);
    EXPECT_FALSE(f->bShowMask);
    // The extra argument turns the tap into a hold, which must not open the menu even after three
    // more frames.
    tapNode(f->buttonOpen, 0.5f);
    step(3);
    EXPECT_EQ(openCount<DebugMain>(), 0);
    tapNode(f->buttonOpen);
    EXPECT_NE(loaded<DebugMain>(), nullptr);
    Director::findPanel<DebugMain>()->close(true);
    step();

    // A drag moves the button with the pointer, from where it was grabbed.
    f->setXY(100, 200);
    // The grab point lies 10 right of and 20 below the button's corner at (100, 200). That offset
    // is kept during the drag, so a pointer at (310, 520) puts the button at (300, 500).
    engine::Input::touchBegin(110, 220);
    step();
    EXPECT_TRUE(f->dragging());
    engine::Input::touchMove(310, 520);
    step();
    EXPECT_FLOAT_EQ(f->x(), 300);
    EXPECT_FLOAT_EQ(f->y(), 500);
    step(15);  // a drag, not a tap
    engine::Input::touchEnd(310, 520);
    step();
    EXPECT_FALSE(f->dragging());
    EXPECT_EQ(openCount<DebugMain>(), 0);

    // Closed in the middle of a drag, it lets go of the frame hook at once.
    engine::Input::touchBegin(310, 520);
    step();
    ASSERT_TRUE(f->dragging());
    // The panel is disposed directly, without a close and with the pointer still down.
    // `dragging()` has to turn false in the call itself, before another frame runs.
    f->Dispose();
    EXPECT_FALSE(f->dragging());
    // Clears the director of what the direct dispose bypassed. The two frames after it would run
    // any drag hook that had stayed registered.
    Director::reset();
    step(2);
}

TEST_F(DebugPanelsTest, ThePickListFitsItsColumnsAndFindsExactEntries) {
    struct Case {
        int width, columns;
        float rowWidth;
    };
    // The expected columns are 500 divided by the asked width, rounded down but at least one, and
    // the rows share the 500 evenly. Width 120 gives 4 columns of 125 and 250 gives 2 of 250. 600
    // would give none, so it falls back to one column of 500, as do zero and negative widths.
    for (Case c :
         {Case{120, 4, 125}, Case{600, 1, 500}, Case{250, 2, 250}, Case{0, 1, 500}, Case{-40, 1, 500}}) {
        // The pick callback holds a reference to this local, so the list has to be closed before
        // the iteration ends. The tap closes it in the first case and `close` does so in the
        // others.
        int picked = -1;
        EditorList::openList(
            {"apple", "pear", "plum", "pear"}, [&](int i) { picked = i; }, c.width);
        EditorList* l = loaded<EditorList>();
        ASSERT_NE(l, nullptr) << c.width;
        EXPECT_EQ(l->PANEL_NAME(), "无效界面");
        EXPECT_EQ(l->scrollList->columns(), c.columns) << c.width;
        EXPECT_FLOAT_EQ(l->scrollList->getChildAt(0)->width(), c.rowWidth) << c.width;
        EXPECT_FLOAT_EQ(l->scrollList->getChildAt(0)->height(), 50) << c.width;
        // Filtering does not depend on the width, so one case is enough to cover it.
        if (c.width == 120) {
            l->input->setText("pea");
            l->onInput();
            EXPECT_EQ(l->curItems.size(), 0u);  // exact entries only
            l->input->setText("pear");
            l->onInput();
            EXPECT_EQ(l->curItems, (Labels{"pear", "pear"}));
            EXPECT_EQ(l->scrollList->numItems(), 2);
            // Empty text lifts the filter and brings back all four entries, duplicates included.
            l->input->setText("");
            l->onInput();
            EXPECT_EQ(l->scrollList->numItems(), 4);
            l->input->setText("pear");
            l->onInput();
            // Taps the second of the two filtered rows. That entry stands at index 3 in the full
            // list, yet the callback receives 1, so a caller cannot use the number directly as an
            // index into the array it passed.
            tapNode(l->scrollList->getChildAt(1));
            EXPECT_EQ(picked, 1);  // the position among the entries shown
            EXPECT_EQ(openCount<EditorList>(), 0);
        } else {
            l->close(true);
        }
        step();
    }
    // Without its opening record the list is empty; the close button cancels.
    EditorList* bare = open<EditorList>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->scrollList->numItems(), 0);
    bare->close(true);
    step();
    bool cancelled = false;
    // A plain array is accepted as well as a braced list. The pick callback may be null here
    // because only the cancel callback is expected to run.
    const std::string arr[] = {"x", "y"};
    EditorList::openList(arr, nullptr, 100, [&] { cancelled = true; });
    EditorList* l = loaded<EditorList>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->allItems, (Labels{"x", "y"}));
    tapNode(l->btnClose);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(logged("---> on_click_btnClose"));
    EXPECT_EQ(openCount<EditorList>(), 0);
}

TEST_F(DebugPanelsTest, TheOptionWidgetSelectsByTheValueObjectItself) {
    support::addShipped("debug");  // the widget built alone, outside the panel that loads its package
    // A fatal assertion inside a helper returns only from that helper, so the test has to ask for
    // it here to stop before it uses a package that did not load.
    ASSERT_FALSE(HasFatalFailure());
    // `obj` owns the widget and `o` only borrows it, so `obj` has to stay in scope to the end of
    // the test.
    auto obj = engine::ui::Package::createObjectFromUrl(CustomEditorOption::URL);
    auto* o = dynamic_cast<CustomEditorOption*>(obj.get());
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->tab, nullptr);
    // All three options hold the number 1, but `a` and `b` each have their own object while `c`
    // shares the one of `a`. Only a comparison of pointers can tell `b` from the other two.
    CustomEditorOption::CustomOptionData a("a", std::any(1)), b("b", std::any(1)), c("c", a.value);
    o->init({a, b, c});
    EXPECT_EQ(o->tab->items(), (Labels{"a", "b", "c"}));
    o->setValue(b.value);
    EXPECT_EQ(o->tab->selectedIndex(), 1);
    o->setValue(a.value);
    EXPECT_EQ(o->tab->selectedIndex(), 2);  // a's object is also c's: the last one wins
    // An equal number in a new object matches no option, so the tab keeps index 2 while `getValue`
    // returns the new object. The shown option and the stored value can therefore differ.
    auto equalButOther = std::make_shared<const std::any>(1);
    o->setValue(equalButOther);
    EXPECT_EQ(o->tab->selectedIndex(), 2);
    EXPECT_EQ(o->getValue(), equalButOther);
    // A null value is ignored and the stored one stays.
    o->setValue(nullptr);
    EXPECT_EQ(o->getValue(), equalButOther);
    int calls = 0;
    // Counts a call only if it delivers the very object of `b`, so the final count of 1 proves
    // both a single call and the right value. Passing null afterwards does not remove this
    // callback.
    o->onChangeCallback([&](const CustomEditorOption::Value& v) { calls += v == b.value; });
    o->onChangeCallback(nullptr);
    o->tab->setSelectedIndex(1);
    engine::ui::Event e;
    o->tab->onChanged().call(e);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->getValue(), b.value);
}

// One row a class: its layout URL, what it binds, its layer and name.
struct StubCase {
    const char* name;
    // Takes the fixture as an argument, since the table is built from free functions that have no
    // test object of their own.
    std::function<PanelBase*(DebugFixture&)> open;
    // How many child nodes the class must bind from its layout.
    size_t bound;
    bool onTop;
};

// Fixes the panel class inside a lambda without captures, so that rows for unrelated classes fit
// in one array. The expected layer and panel name follow from whether the class derives from
// `DebugBase`.
template <class P>
StubCase stub(const char* name, size_t bound) {
    return {name, [](DebugFixture& f) -> PanelBase* { return f.open<P>(); }, bound,
            std::is_base_of_v<DebugBase, P>};
}

TEST_F(DebugPanelsTest, EveryStubBindsItsLayoutAndItsButtonsOnlyLog) {
    const StubCase cases[] = {stub<DebugMeshUvPicker>("DebugMeshUvPicker", 0),
                              stub<DebugModelAnim>("DebugModelAnim", 15),
                              stub<DebugOffScreenRender>("DebugOffScreenRender", 1),
                              stub<DebugSoundIdPreview>("DebugSoundIdPreview", 3),
                              stub<DebugSpinePreview>("DebugSpinePreview", 4),
                              stub<DebugTest>("DebugTest", 5),
                              stub<EditorBoneSearch>("EditorBoneSearch", 5),
                              stub<EditorDynamicBone>("EditorDynamicBone", 13),
                              stub<EditorDynamicBoneElse>("EditorDynamicBoneElse", 13),
                              stub<EditorHumanBone>("EditorHumanBone", 12),
                              stub<EditorModelMaterial>("EditorModelMaterial", 11),
                              stub<EditorSelectorColor>("EditorSelectorColor", 2),
                              stub<EditorSelectorTexture>("EditorSelectorTexture", 3)};
    for (const auto& c : cases) {
        PanelBase* p = c.open(*this);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->getSourceName(), std::string("ui://debug/") + c.name);
        EXPECT_EQ(p->PANEL_NAME(), c.onTop ? "debugbase" : "无效界面") << c.name;
        EXPECT_EQ(p->panelLayer, c.onTop ? PANEL_LAYER::TOP : PANEL_LAYER::UI) << c.name;
        std::vector<engine::ui::Node*> bound;
        // The two bases give two unrelated template types, so both casts are tried. If neither
        // fits, the list stays empty and the count fails for rows that expect children.
        if (auto* d = dynamic_cast<DebugStub<DebugBase>*>(p)) bound = d->boundChildren();
        if (auto* d = dynamic_cast<DebugStub<PanelBase>*>(p)) bound = d->boundChildren();
        EXPECT_EQ(bound.size(), c.bound) << c.name;
        // The size alone would also count slots whose child was not found, so null entries are
        // ruled out separately.
        EXPECT_EQ(std::count(bound.begin(), bound.end(), nullptr), 0) << c.name;
        p->close(true);
        step();
    }
    // The widgets inside them are their own classes.
    auto* anim = open<DebugModelAnim>();
    EXPECT_NE(anim->speedSliderNode->slider, nullptr);
    // Emptied so that the comparison with a whole list shows the tap logged exactly one line.
    lines.clear();
    tapNode(anim->btnClose);
    EXPECT_EQ(lines, (Labels{"---> on_click_btnClose"}));
    EXPECT_EQ(Director::findPanel<DebugModelAnim>(), anim);  // still open
    tapNode(anim->btnPlay);
    EXPECT_EQ(lines.back(), "---> on_click_btnPlay");
    auto* human = open<EditorHumanBone>();
    EXPECT_NE(human->comScaleChild->imageGou, nullptr);
}

TEST_F(DebugPanelsTest, EveryEditorWidgetIsTheClassOfItsItem) {
    support::addShipped("debug");  // the widgets built alone, outside the panels that load their package
    ASSERT_FALSE(HasFatalFailure());
    // Each result is kept in a variable of its own, because the raw pointers taken from them are
    // used again in the loop at the end.
    auto make = [](const char* url) { return engine::ui::Package::createObjectFromUrl(url); };
    auto check = make(CustomEditorCheckBox::URL);
    auto* cb = dynamic_cast<CustomEditorCheckBox*>(check.get());
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(cb->imageGou, nullptr);
    auto color = make(CustomEditorColor::URL);
    auto* co = dynamic_cast<CustomEditorColor*>(color.get());
    ASSERT_NE(co, nullptr);
    EXPECT_TRUE(co->titleText && co->colorGraph);
    auto input = make(CustomEditorInput::URL);
    auto* in = dynamic_cast<CustomEditorInput*>(input.get());
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->titleText && in->input);
    auto slider = make(CustomEditorSlider::URL);
    auto* sl = dynamic_cast<CustomEditorSlider*>(slider.get());
    ASSERT_NE(sl, nullptr);
    EXPECT_TRUE(sl->titleText && sl->slider);
    auto tex = make(CustomEditorTextrue::URL);
    auto* tx = dynamic_cast<CustomEditorTextrue*>(tex.get());
    ASSERT_NE(tx, nullptr);
    EXPECT_TRUE(tx->titleText && tx->texture);
    // The casts to `Node` give the braced list a single element type. The loop then crosses over
    // to `IView`, and `rfind` from position 0 returning 0 means that the name starts with the
    // package prefix.
    for (auto* n : {static_cast<engine::ui::Node*>(cb), static_cast<engine::ui::Node*>(co),
                    static_cast<engine::ui::Node*>(in), static_cast<engine::ui::Node*>(sl),
                    static_cast<engine::ui::Node*>(tx)})
        EXPECT_EQ(dynamic_cast<IView*>(n)->getSourceName().rfind("ui://debug/", 0), 0u);
}

TEST_F(DebugPanelsTest, TheOverlayShowsZeroUntilHalfASecondThenTheFrameRate) {
    engine::Scene::instance().reset();
    // The frame rate is static and outlives the component, so a number left by an earlier test
    // would otherwise be shown first.
    FpsGUI::value = 0;
    auto* host = engine::Scene::instance().createObject("fps");
    host->addComponent<FpsGUI>();
    // Draws a fresh pass before reading, so the label reflects the current frame. With no label it
    // returns an empty string, which is how the overlay's removal is detected.
    auto shown = [] {
        engine::ImmediateGui::runPass();
        const auto& labels = engine::ImmediateGui::labels();
        return labels.empty() ? std::string() : labels[0].text;
    };
    // Twenty frames at 60 a second last about 0.33 s, short of the half second. The next twenty
    // bring it to about 0.67 s, past the first update.
    step(20);
    EXPECT_EQ(shown(), "FPS:0");
    step(20);
    EXPECT_EQ(shown(), "FPS:60");
    const auto& l = engine::ImmediateGui::labels()[0];
    EXPECT_FLOAT_EQ(l.y, 100);
    EXPECT_EQ(l.style.fontSize, 30);
    EXPECT_EQ(l.style.textColor, glm::vec4(1, 0, 0, 1));
    // Sixty frames of 1/30 s last two seconds, long enough for the interval that mixes both speeds
    // to be replaced by one with the slower rate alone.
    for (int i = 0; i < 60; ++i) engine::Engine::instance().step(1.0 / 30);
    EXPECT_EQ(shown(), "FPS:30");
    host->destroy();
    step();
    EXPECT_EQ(shown(), "");  // the overlay left with its object
    engine::Scene::instance().reset();
}

TEST_F(DebugPanelsTest, TheTestScriptWaitsThreeSecondsThenLoadsTheSphere) {
    engine::Scene::instance().reset();
    auto* host = engine::Scene::instance().createObject("test");
    auto* t = host->addComponent<MainTest>();
    step();
    EXPECT_NE(host->getComponent<MainTestMark>(), nullptr);
    t->StartGame();
    // At 60 frames a second, 170 frames are about 2.83 s, just under the wait, and twenty more
    // make about 3.17 s, just over it.
    step(170);
    EXPECT_FALSE(logged("---> time out"));
    step(20);
    EXPECT_TRUE(logged("---> time out"));
    // Polls for either outcome, for at most 30 frames, so a load that never answers fails the
    // check below and does not hang the test.
    for (int i = 0; i < 30 && !logged("loaded fail") && !logged("loaded suc"); ++i) step();
    EXPECT_TRUE(logged("loaded fail"));  // nothing serves the key

    // With the packed sphere served, the routine places one copy of it.
    auto tmpl = support::packedTemplate(MainTest::kSphereKey);
    ASSERT_FALSE(tmpl.is_null());
    std::string name = ResLoader::getAssetNameByKey(MainTest::kSphereKey);
    // The entry is stored under the cache key made from the asset key and its name, and it must be
    // in place before the second `StartGame` for that load to succeed.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(MainTest::kSphereKey, name)] =
        ResObject{"", std::make_shared<engine::TemplateAsset>(MainTest::kSphereKey, tmpl)};
    t->StartGame();
    step(190);
    EXPECT_TRUE(logged("loaded suc"));
    EXPECT_NE(engine::Scene::instance().find("Sphere"), nullptr);
    // The cache is static, so the planted sphere is removed to keep it out of later tests.
    ResLoader::OBJECT_CACHE.clear();
    engine::Scene::instance().reset();
}

TEST_F(DebugPanelsTest, TabDOpensTheOneMenuAndTheKeyAloneDoesNothing) {
    using engine::Input;
    engine::Scene::instance().reset();
    ASSERT_TRUE(support::serveContent(GR_BUILD_DIR "/content"));  // the game's "Main", which the reset took
    engine::Scene::instance().createObject("root")->addComponent<mgrDebug>();
    // Holds the menu key for one frame, with Tab going down before it when asked. Both are
    // released before the three extra frames, so each call is a separate press.
    auto press = [this](bool withTab) {
        if (withTab) Input::keyDown(engine::Key::Tab);
        Input::keyDown(mgrDebug::kMenuKey);
        step();
        Input::keyUp(mgrDebug::kMenuKey);
        if (withTab) Input::keyUp(engine::Key::Tab);
        step(3);
    };
    press(false);
    EXPECT_EQ(openCount<DebugMain>(), 0);
    press(true);
    EXPECT_NE(loaded<DebugMain>(), nullptr);
    // The same keys with the menu already open must leave one panel, not stack a second.
    press(true);
    EXPECT_EQ(openCount<DebugMain>(), 1);
    // Input state is shared between tests, so it is cleared along with the scene that holds the
    // key listener.
    Input::reset();
    engine::Scene::instance().reset();
}

}  // namespace
