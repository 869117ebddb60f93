#pragma once
// A UI root, the director's layers, a small compiled package "ptest" for panel tests, and the packed
// content with the start-up packages loaded, as the game has them.
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "framework/core/Director.h"
#include "support/ShippedUi.h"
#include "ui/common/PanelWait.h"

struct PanelFixture : CoreFixture {
    void SetUp() override {
        CoreFixture::SetUp();
        resetUi();
        auto r = engine::ui::LayoutCompiler::compileSource(kPackage, "ptest.json", "ptest");
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_NE(engine::ui::Package::addPackage(r.bytes), nullptr);
        loadStartUpPackages();
        if (HasFatalFailure()) return;
        Director::init();
        Director::setWaitPanel<PanelWait>();
    }
    void TearDown() override {
        resetUi();
        engine::ui::Package::removeAllPackages();
        CoreFixture::TearDown();
    }
    // What the panels start with: the packed content served and the start-up packages loaded.
    virtual void loadStartUpPackages() { support::startAsShipped(); }
    // Loads a shipped package from the packed content the way the game does.
    static void addShipped(const char* pkg) { support::addShipped(pkg); }
    static void resetUi() {
        Director::reset();
        engine::ui::Root::reset();
        engine::ui::Root::install();
        engine::ui::ObjectFactory::clearExtensions();
        engine::Tweens::reset();
        engine::Tweens::install();
    }
    static constexpr const char* kPackage = R"({
      "package": "ptest",
      "items": {
        "Panel": { "size": [400, 300], "fill": "#FFFFFF", "children": [
          { "name": "box", "kind": "component", "size": [200, 100], "children": [
            { "name": "CC_buttonOk", "kind": "button", "xy": [10, 10], "size": [96, 96], "title": "OK" } ] },
          { "name": "CC_title", "kind": "text", "xy": [0, 200], "size": [400, 40], "text": "title" },
          { "name": "CC_wrong", "kind": "text", "xy": [0, 250], "size": [400, 40], "text": "not a button" } ] },
        "PanelMain": { "size": [400, 300], "fill": "#FFFFFF" }
      }
    })";
};

// A panel of the test package that records its hooks.
template <PANEL_STYLE Style, int Layer = PANEL_LAYER::UI>
struct TestPanel : PanelBase {
    TestPanel() {
        panelStyle = Style;
        panelLayer = Layer;
    }
    std::string getSourceName() override { return url; }
    std::string PANEL_NAME() const override { return "test"; }
    void onWeight() override { log.push_back("onWeight"); }
    void onLoaded() override { log.push_back("onLoaded"); }
    void onOpenComplete() override { log.push_back("onOpenComplete"); }
    void onFocus(bool f) override {
        PanelBase::onFocus(f);
        log.push_back(f ? "focus" : "blur");
    }
    std::string url = "ui://ptest/Panel";
    std::vector<std::string> log;
};
