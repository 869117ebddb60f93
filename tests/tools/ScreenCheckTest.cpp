// The screenshot tools' screen check, headless: a text too long for its box and a node off the screen
// are found with their path and pixels, moving nodes are left alone, and every screen and widget of
// every shipped layout package passes it as laid out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Component.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "shotkit/ScreenCheck.h"

namespace fs = std::filesystem;
using namespace engine::ui;

namespace {

class ScreenCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        Root::reset();
        Root::install();
        ObjectFactory::clearExtensions();
    }
    void TearDown() override {
        engine::Tweens::reset();
        Root::reset();
        Package::removeAllPackages();
        ObjectFactory::clearExtensions();
        engine::Engine::instance().reset();
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(1.0 / 60.0);
    }
    // A full-screen panel holding one child.
    static Component* panelWith(std::unique_ptr<Node> child) {
        auto panel = std::make_unique<Component>();
        panel->setName("PanelMade");
        panel->setSize(576, 1024);
        panel->addChild(std::move(child));
        return static_cast<Component*>(Root::instance().addChild(std::move(panel)));
    }
    static std::unique_ptr<Text> fixedText(const std::string& s, float w, float h) {
        auto t = std::make_unique<Text>();
        t->setName("label");
        t->setAutoSize(TextAutoSize::None);
        t->setSingleLine(true);
        t->setFontSize(30);
        t->setSize(w, h);
        t->setText(s);
        return t;
    }
};

TEST_F(ScreenCheckTest, FindsATextLongerThanItsBoxAndANodeOffTheScreen) {
    panelWith(fixedText("恭喜通关，获得一百二十金币", 120, 40));
    auto off = std::make_unique<Component>();
    off->setName("banner");
    off->setFillColor(Color{1, 1, 1, 1});
    off->setSize(200, 80);
    off->setXY(500, 980);
    Root::instance().getChildAt(0)->setName("PanelMade");
    static_cast<Component*>(Root::instance().getChildAt(0))->addChild(std::move(off));
    ScreenCheck check;
    auto found = check.check("made.png");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rfind("made.png: PanelMade/label: text \"恭喜通关，获得一百二十金币\" measures ", 0), 0u) << found[0];
    EXPECT_NE(found[0].find("in a box of 120 x 40"), std::string::npos) << found[0];
    EXPECT_EQ(found[1], "made.png: PanelMade/banner: leaves the 576 x 1024 screen at (500,980)-(700,1060)");

    // Hidden, a shrinking text, or a text that fits: nothing.
    auto* label = static_cast<Text*>(static_cast<Component*>(Root::instance().getChildAt(0))->getChild("label"));
    label->setAutoSize(TextAutoSize::Shrink);
    static_cast<Component*>(Root::instance().getChildAt(0))->getChild("banner")->setVisible(false);
    EXPECT_TRUE(check.check("made.png").empty());
    label->setAutoSize(TextAutoSize::None);
    label->setText("金币");
    EXPECT_TRUE(check.check("made.png").empty());
}

TEST_F(ScreenCheckTest, NodesStillMovingAreJudgedOnlyOnceSettled) {
    auto node = std::make_unique<Component>();
    node->setName("slider");
    node->setFillColor(Color{1, 1, 1, 1});
    node->setSize(200, 80);
    node->setXY(-300, 400);
    Component* panel = panelWith(std::move(node));
    Node* slider = panel->getChild("slider");
    ScreenCheck check;
    // Sliding in by a tween: left alone while it runs.
    engine::Tweens::value(-300, 100, 0.5f, [slider](float x) { slider->setX(x); })->setTarget(slider);
    step(5);
    check.sample();
    step(5);
    EXPECT_TRUE(check.check("slide.png").empty());
    // Moved since the last sample, with no tween: still settling.
    step(60);
    slider->setX(-100);
    EXPECT_TRUE(check.check("slide.png").empty());
    // Settled off the screen: found.
    check.sample();
    auto found = check.check("slide.png");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "slide.png: PanelMade/slider: leaves the 576 x 1024 screen at (-100,400)-(100,480)");
    // Arrived on the screen: nothing.
    slider->setX(100);
    check.sample();
    EXPECT_TRUE(check.check("slide.png").empty());
}

// Every component item of every shipped package, laid out as designed at the top left of the screen and
// settled: no text overflows its box, no node of a screen leaves the screen (but the scenery meant to).
TEST_F(ScreenCheckTest, EveryShippedScreenAndWidgetFitsAsLaidOut) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(GR_SOURCE_DIR "/assets/Game/fgui"))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        auto r = LayoutCompiler::compileFolder((fs::path(GR_SOURCE_DIR "/assets/Game/fgui") / name).string());
        ASSERT_TRUE(r.ok) << name << ": " << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_NE(Package::addPackage(r.bytes), nullptr) << name;
    }
    std::vector<std::string> findings;
    int checked = 0;
    for (const auto& name : names) {
        const Package* pkg = Package::getByName(name);
        ASSERT_NE(pkg, nullptr) << name;
        for (const auto& item : pkg->items()) {
            if (item.kind == "image") continue;
            auto obj = Package::createObject(name, item.name);
            ASSERT_NE(obj, nullptr) << item.url();
            Node* n = Root::instance().addChild(std::move(obj));
            ScreenCheck check;
            step(50);
            check.sample();
            step(10);
            // A widget is placed by its host: on its own only its texts are judged.
            bool screen = item.name.rfind("Panel", 0) == 0;
            for (auto& f : check.check(item.url(), *n, screen)) findings.push_back(f);
            n->dispose();
            step(1);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    std::string all;
    for (const auto& f : findings) all += f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
}

}  // namespace
