#pragma once
// The challenge state world with the shipped tables, the packed content with the start-up packages
// loaded, the debug widgets and the director: the debug panels open (and load their package) as in
// the game. Keeps every log line and every toast.
#include <fstream>
#include <sstream>

#include "challenge/ChallengeFixture.h"
#include "debug/DebugMain.h"
#include "debug/DebugTools.h"
#include "debug/mgrDebug.h"
#include "engine/input/Input.h"
#include "engine/render/ImmediateGui.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "modes/normal/mgrGame.h"
#include "support/ShippedUi.h"
#include "ui/base/RegisterFui.h"

struct DebugFixture : ChallengeFixture {
    std::vector<std::string> lines;
    std::vector<std::string> toasts;

    void SetUp() override {
        ChallengeFixture::SetUp();
        loadTables(Json::parse(readFile(std::string(GR_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json")));
        engine::ui::Root::reset();
        engine::ui::Root::install();
        engine::Input::reset();
        engine::Input::install();
        engine::ui::ObjectFactory::clearExtensions();
        engine::ImmediateGui::reset();
        Director::reset();
        support::startAsShipped();  // the debug panels load their package when they open
        if (HasFatalFailure()) return;
        registerDebugWidgets();
        RegisterFui::registerClass();
        Director::init();
        DebugMain::normal = {};
        mgrGame::bNormal = false;
        engine::Log::setSink([this](engine::LogLevel, const std::string& m) { lines.push_back(m); });
        KVEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, this, [this](const std::any& d) {
            if (auto* t = std::any_cast<std::string>(&d)) toasts.push_back(*t);
        });
    }
    void TearDown() override {
        DebugMain::normal = {};
        mgrGame::bNormal = false;
        Director::reset();
        engine::ui::Root::reset();
        engine::ui::Package::removeAllPackages();
        engine::ui::ObjectFactory::clearExtensions();
        engine::ImmediateGui::reset();
        engine::Input::reset();
        ChallengeFixture::TearDown();
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Waits until the open panel of type P has loaded.
    template <class P>
    P* loaded() {
        P* p = nullptr;
        for (int i = 0; i < 120 && !(p && p->isLoaded()); ++i) {
            p = Director::findPanel<P>();
            if (!(p && p->isLoaded())) step();
        }
        return p && p->isLoaded() ? p : nullptr;
    }
    template <class P>
    P* open(std::any context = {}) {
        Director::openPanel<P>(std::move(context));
        return loaded<P>();
    }
    DebugMain* menu() {
        mgrDebug::openDebugMenu();
        return loaded<DebugMain>();
    }
    // Opens the menu and presses the row with that label.
    bool pressRow(const std::string& label) {
        DebugMain* m = menu();
        return m && m->press(label);
    }
    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    template <class P>
    static int openCount() {
        int n = 0;
        for (int layer = 0; layer < PANEL_LAYER::COUNT; ++layer)
            for (PanelBase* p : Director::stackOf(layer)) n += dynamic_cast<P*>(p) != nullptr;
        return n;
    }
    // Taps a node's centre through the root's hit-testing, holding it for `hold` seconds of game time.
    void tapNode(engine::ui::Node* n, float hold = 0) {
        glm::vec2 c = n->localToGlobal({n->width() / 2, n->height() / 2});
        engine::ui::Root::instance().touchBegin(0, c);
        for (float t = 0; t < hold; t += 1.0f / 60) step();
        engine::ui::Root::instance().touchEnd(0, c);
        step();
    }
};
