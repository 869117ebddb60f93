// Draws the challenge meta screens in a hidden window and writes screenshots of them.
#include <memory>
#include <string>

#include "framework/core/Director.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/mItem.h"
#include "meta/challenge/PanelChallengeBless.h"
#include "modes/challenge/ChallengeMode.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"

int main(int argc, char** argv) {
    ShotSession session("challengeshots", argc > 1 ? argv[1] : ".");
    if (!CfgLoader::loadFromSource()) return 1;
    if (!session.open({"base", "main", "challengeBless"})) return 1;
    registerChallengeWidgets();
    RegisterFui::registerClass();
    auto items = std::make_unique<mItem>();
    mItem::Inst = items.get();
    // Three videos today: the first three blessings are active (no save record in a shot).
    items->m_data["40"].amount = 3;
    Director::openPanel<PanelChallengeBless>();
    bool ok = session.shot(60, "bless.png");
    session.close();
    mItem::Inst = nullptr;
    return ok ? 0 : 1;
}
