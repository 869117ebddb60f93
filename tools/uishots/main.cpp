// Draws the shared alert screens in a hidden window and writes screenshots of them.
#include <string>

#include "framework/core/Director.h"
#include "shotkit/ShotSession.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"

// Shows toasts, a dialog and the wait screen in turn, with one shot of each; the exit code is 0
// only if all three shots succeed.
int main(int argc, char** argv) {
    ShotSession session("uishots", argc > 1 ? argv[1] : ".");
    if (!session.open({"base", "main", "load"})) return 1;
    ViewTipItem::init();

    mgrAlert::alertText("金币不足!");
    mgrAlert::alertText("体力 +5");
    mgrAlert::alertText("恭喜通关，获得 120 金币");
    bool ok = session.shot(20, "toast.png");
    session.step(200);
    mgrAlert::alertDialog(
        "确定要放弃本局吗？\n放弃后本局获得的金币将不会保留。", [] {}, [] {});
    // The shot stands left of && so that it is taken even when an earlier one failed.
    ok = session.shot(40, "dialog.png") && ok;
    // Closes the dialog before the wait screen is shown.
    if (auto* d = Director::findPanel<PanelBase>(PANEL_LAYER::UI_TOP)) d->close(true);
    Director::showWait("uishots");
    ok = session.shot(40, "wait.png") && ok;
    session.close();
    return ok ? 0 : 1;
}
