// Draws the arena's start pick and after-boss pick and the role-level bar with its flying point icons
// in a hidden window and writes screenshots of them.
#include <memory>
#include <string>

#include "engine/ui/Package.h"
#include "framework/core/Director.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "meta/challenge/ChallengeMode.h"
#include "modes/vedidov/CustomItemStageRoleLevelVedIdov.h"
#include "modes/vedidov/VedIdovPanels.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"

namespace {

// Opens P, lets sixty frames pass before the picture, then closes it and steps five frames before
// the next panel. The panel is looked up again after the shot, so one that has already gone is
// skipped.
template <class P>
bool shotOf(ShotSession& session, const std::string& file, std::any context) {
    Director::openPanel<P>(std::move(context));
    bool ok = session.shot(60, file);
    if (P* p = Director::findPanel<P>()) p->close(true);
    session.step(5);
    return ok;
}

// The bar at level 2 halfway to level 3, six icons on their way in from the hero's place.
bool roleLevelBarShot(ShotSession& session, const std::string& file) {
    using M = mgrChallengeVedIdovGame;
    const auto* next = db::get_challenge_mao_shan_role_level_up_atk_level_db("3");
    const auto* cur = db::get_challenge_mao_shan_role_level_up_atk_level_db("2");
    M::roleLevel = 2;
    // Halfway between the two thresholds: rows at 20 and 50 points would give 35. If either row is
    // missing the bar starts from 0 points.
    M::roleLevelPoint = cur && next ? (cur->point + next->point) / 2 : 0;
    auto obj = engine::ui::Package::createObjectFromUrl(CustomItemStageRoleLevelVedIdov::URL);
    auto* w = dynamic_cast<CustomItemStageRoleLevelVedIdov*>(obj.get());
    // On a failed cast obj still owns the object and frees it on return, which is why release()
    // comes after this check.
    if (!w) return false;
    // Ownership moves from obj to the typed unique_ptr handed to the layer below; without the
    // release both would delete the same widget.
    obj.release();
    w->setXY(108, 120);
    auto* bar = Director::getLayer(PANEL_LAYER::UI)->add(std::unique_ptr<CustomItemStageRoleLevelVedIdov>(w));
    bar->showChangeCoinEff({288, 760, 0}, 6, M::roleLevelPoint);
    // Sixteen frames catch the icons in flight; the sixty after it let the effect run on before
    // the bar is disposed.
    bool ok = session.shot(16, file);
    session.step(60);
    bar->dispose();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    ShotSession session("arenashots", argc > 1 ? argv[1] : ".");
    if (!CfgLoader::loadFromSource()) return 1;
    if (!session.open({"base", "main", "challengeEquipIcon", "challengeReward", "challengeVedIdovStartSelectSkill",
                       "challengeVedIdovThreeSelectOne", "challengeMain"}))
        return 1;
    registerChallengeWidgets();
    // The dynamic_cast in roleLevelBarShot succeeds only if this URL builds this class, so the two
    // are tied together before any widget is created.
    RegisterFui::provide<CustomItemStageRoleLevelVedIdov>(CustomItemStageRoleLevelVedIdov::URL);
    RegisterFui::registerClass();
    auto items = std::make_unique<mItem>();
    // Inst only borrows the object that items owns, so it is set back to null before items goes
    // out of scope.
    mItem::Inst = items.get();
    bool ok = shotOf<PanelChallengeVedIdovStartSelectSkill>(session, "startpick.png",
                                                            PanelChallengeVedIdovStartSelectSkillContext{});
    // &= evaluates its right side even when ok is already false, so one failed shot does not hold
    // back the others.
    ok &= shotOf<PanelChallengeVedIdovThreeSelectOne>(session, "bosspick.png",
                                                      PanelChallengeVedIdovThreeSelectOneContext{});
    ok &= roleLevelBarShot(session, "rolelevelbar.png");
    session.close();
    mItem::Inst = nullptr;
    return ok ? 0 : 1;
}
