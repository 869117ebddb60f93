// Draws the front screens in a hidden window and writes screenshots of them.
#include <any>

#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "shotkit/ShotSession.h"
#include "ui/common/PanelEgg.h"
#include "ui/common/PanelLoading.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"

int main(int argc, char** argv) {
    ShotSession session("frontshots", argc > 1 ? argv[1] : ".");
    if (!session.open({"base", "main", "load", "channel", "egg"})) return 1;

    auto* loading = Director::openPanel<PanelLoading>(std::any(1));
    // One frame passes before the progress event is sent, so the event reaches a panel that has
    // already been stepped.
    session.step(1);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, 0.62f);
    bool ok = session.shot(10, "loading.png");
    loading->close(true);
    Director::openPanel<PanelMain>();
    // The shot stands to the left of && so that it runs even after an earlier failure; the later
    // pictures are still taken and the exit code reports the failure.
    ok = session.shot(10, "menu.png") && ok;
    Director::openPanel<PanelSetting>();
    ok = session.shot(40, "settings.png") && ok;
    // Settings goes before the egg panel opens, so the two do not overlap in the last picture.
    Director::closeTop();
    Director::openPanel<PanelEgg>();
    ok = session.shot(40, "egg.png") && ok;
    session.close();
    return ok ? 0 : 1;
}
