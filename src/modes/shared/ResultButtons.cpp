/*
 * Maps a wheel rotation to a slot and swaps low buttons for a banner after a delay. place()
 * decides at once whether the buttons go low; the timer's callback decides whether the banner
 * comes and the buttons return.
 */
#include "modes/shared/ResultButtons.h"

#include "engine/core/Engine.h"
#include "engine/ui/Node.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrAdv.h"
#include "ui/base/PanelBase.h"

namespace ResultButtons {

int slotForRotation(float r) {
    // Upper bounds belong to their slot except the last: -25 gives 1, 7 gives 4, 25 gives 7.
    if (r <= -25) return 1;
    if (r <= -16) return 2;
    if (r <= -7) return 3;
    if (r <= 7) return 4;
    if (r <= 16) return 5;
    if (r < 25) return 6;
    return 7;
}

std::shared_ptr<Timer> place(PanelBase* owner, engine::ui::Node* groupBtns, float restoreY, const BannerPlan& plan,
                             std::function<bool()> skip, std::function<void()> shown) {
    if (!plan.timing || plan.timing->size() < 4 || plan.buttonsLow != 1) return nullptr;
    // Copied because the timer reads it after this call has returned.
    const db::cfg_ints timing = *plan.timing;
    auto at = [timing](long long i) { return db::rixa_db::listAt(timing, i, 0); };
    float curTime = static_cast<float>(engine::Engine::instance().clock().time());
    if (!(curTime > at(0))) return nullptr;
    mgrAdv::closeAdv(plan.banner);
    if (groupBtns) groupBtns->setY(880);
    engine::WeakRef<engine::ui::Node> btns(groupBtns);
    std::string banner = plan.banner;
    // Written through when the timer fires, so the float must live until then.
    float* last = plan.lastBanner;
    return Timer::callLater(
        static_cast<float>(at(3)),
        [=] {
            if (skip && skip()) return;
            if (!Tools::randomEnable(at(2))) return;
            float lastTime = last ? *last : 0;
            // curTime is the time of place(), not of the callback: opened at 100 with a last
            // banner at 50, a spacing of 40 passes.
            if (!(curTime > lastTime + at(1))) return;
            mgrAdv::dispatchAdv(banner, "", true, false);
            if (last) *last = curTime;
            if (auto* b = btns.get()) b->setY(restoreY);
            if (shown) shown();
        },
        owner);
}

}  // namespace ResultButtons
