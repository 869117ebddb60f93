// Draws the bonus forms of the result screens in a hidden window: bonus_win.png and bonus_lose.png.
// (bonusshots.sh plays the stages themselves and calls this for the dialogs.)
#include <memory>
#include <string>

#include "framework/core/Director.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/mItem.h"
#include "meta/challenge/ChallengeMode.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"

namespace {

// The picture is taken sixty frames after opening. Closing goes through a fresh lookup, so a panel
// that has gone by then is skipped, and five more frames separate it from the next dialog.
template <class P, class C>
bool shotOf(ShotSession& session, const std::string& file, C context) {
    Director::openPanel<P>(std::move(context));
    bool ok = session.shot(60, file);
    if (P* p = Director::findPanel<P>()) p->close(true);
    session.step(5);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    ShotSession session("bonusshots", argc > 1 ? argv[1] : ".");
    if (!CfgLoader::loadFromSource()) return 1;
    if (!session.open({"base", "main", "challengeEquipIcon", "challengeMain", "game", "getgold"})) return 1;
    // The path is joined by literal concatenation, so GR_BUILD_DIR must expand to a quoted string.
    session.useContent(GR_BUILD_DIR "/content");
    registerChallengeWidgets();
    RegisterFui::registerClass();
    auto items = std::make_unique<mItem>();
    mItem::Inst = items.get();
    PanelChallengeWinGameContext win;
    // The same flag and the same 100 coins go into both contexts, so the two pictures differ only
    // by the dialog.
    win.bEasterEggStage = true;
    win.gotCoin = 100;
    bool ok = shotOf<PanelChallengeWinGame>(session, "bonus_win.png", win);
    PanelChallengeLoseGameContext lose;
    lose.bEasterEggStage = true;
    lose.gotCoin = 100;
    ok &= shotOf<PanelChallengeLoseGame>(session, "bonus_lose.png", lose);
    session.close();
    // items is destroyed when main returns; the borrowed pointer is cleared first.
    mItem::Inst = nullptr;
    return ok ? 0 : 1;
}
