// Draws the arena's start pick and after-boss pick in a hidden window and writes screenshots of them.
#include <memory>
#include <string>

#include "framework/core/Director.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/mItem.h"
#include "modes/challenge/ChallengeMode.h"
#include "modes/vedidov/VedIdovPanels.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"

namespace {

template <class P>
bool shotOf(ShotSession& session, const std::string& file, std::any context) {
    Director::openPanel<P>(std::move(context));
    bool ok = session.shot(60, file);
    if (P* p = Director::findPanel<P>()) p->close(true);
    session.step(5);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    ShotSession session("arenashots", argc > 1 ? argv[1] : ".");
    if (!CfgLoader::loadFromSource()) return 1;
    if (!session.open({"base", "main", "challengeEquipIcon", "challengeReward", "challengeVedIdovStartSelectSkill",
                       "challengeVedIdovThreeSelectOne"}))
        return 1;
    registerChallengeWidgets();
    RegisterFui::registerClass();
    auto items = std::make_unique<mItem>();
    mItem::Inst = items.get();
    bool ok = shotOf<PanelChallengeVedIdovStartSelectSkill>(session, "startpick.png",
                                                            PanelChallengeVedIdovStartSelectSkillContext{});
    ok &= shotOf<PanelChallengeVedIdovThreeSelectOne>(session, "bosspick.png",
                                                      PanelChallengeVedIdovThreeSelectOneContext{});
    session.close();
    mItem::Inst = nullptr;
    return ok ? 0 : 1;
}
