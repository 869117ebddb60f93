// Screenshots of the debug tools: the panels from the layout sources over the shipped tables, and the
// frame-rate overlay over a real run (the --game form).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "debug/DebugGoldFinger.h"
#include "debug/DebugItem.h"
#include "debug/DebugMain.h"
#include "debug/DebugStubs.h"
#include "debug/DebugTools.h"
#include "debug/EditorList.h"
#include "debug/FpsGUI.h"
#include "debug/mgrDebug.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/List.h"
#include "framework/core/Director.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/mItem.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/normal/mgrGame.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"

namespace {

template <class P>
bool shotOf(ShotSession& session, const std::string& file, std::any context = {}) {
    Director::openPanel<P>(std::move(context));
    bool ok = session.shot(30, file);
    if (P* p = Director::findPanel<P>()) p->close(true);
    session.step(3);
    return ok;
}

// The menu; `toEnd` scrolls its rows to the last and fills its info box.
bool menuShot(ShotSession& session, const std::string& file, bool toEnd = false) {
    mgrDebug::openDebugMenu();
    session.step(5);
    if (auto* m = Director::findPanel<DebugMain>(); m && toEnd) {
        if (m->btnList) m->btnList->setScrollPos(m->btnList->maxScrollPos());
        m->fillRixa();
    }
    bool ok = session.shot(30, file);
    if (auto* m = Director::findPanel<DebugMain>()) m->close(true);
    session.step(3);
    return ok;
}

int panels(const std::string& out) {
    ShotSession session("debugshots", out);
    if (!CfgLoader::loadFromSource()) return 1;
    if (!session.open({"base", "main", "debug"})) return 1;
    registerDebugWidgets();
    RegisterFui::registerClass();
    FileRecord::init(nullptr);
    auto items = std::make_unique<mItem>();
    mItem::Inst = items.get();
    items->start();

    // The menu during a normal run: the wipe and the 24 stages.
    mgrGame::bNormal = true;
    DebugMain::normal.running = [] { return mgrGame::bNormal; };
    bool ok = menuShot(session, "menu_normal.png");
    // During an arena run entered from the challenge: wipe, challenge and arena groups.
    mgrGame::bNormal = false;
    mgrChallengeGame::bChallenge = true;
    mgrChallengeGame::bVedIdovStage = true;
    ok &= menuShot(session, "menu_arena.png", true);
    mgrChallengeGame::bChallenge = mgrChallengeGame::bVedIdovStage = false;

    ok &= shotOf<DebugItem>(session, "item.png");
    Director::openPanel<DebugGoldFinger>();
    session.step(5);
    if (auto* f = Director::findPanel<DebugGoldFinger>()) f->setXY(440, 620);
    ok &= session.shot(5, "goldfinger.png");
    if (auto* f = Director::findPanel<DebugGoldFinger>()) f->close(true);
    session.step(3);
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) names.push_back("模型" + std::to_string(i));
    EditorList::openList(names, nullptr, 120);
    ok &= session.shot(30, "editorlist.png");
    if (auto* l = Director::findPanel<EditorList>()) l->close(true);
    session.step(3);
    ok &= shotOf<DebugModelAnim>(session, "stub_modelanim.png");
    session.close();
    mItem::Inst = nullptr;
    return ok ? 0 : 1;
}

// The game, with the overlay on its own scene object from the first frame a run has started.
int game(int argc, char** argv) {
    engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] {
        static engine::WeakRef<engine::SceneObject> host;
        if (host || !(mgrGame::bStart || mgrChallengeGame::bStart)) return;
        engine::SceneObject* o = engine::Scene::instance().createObject("FpsGUI");
        o->addComponent<FpsGUI>();
        host.reset(o);
    });
    return GameApp::run(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) {
        argv[1] = argv[0];
        return game(argc - 1, argv + 1);
    }
    return panels(argc > 1 ? argv[1] : ".");
}
