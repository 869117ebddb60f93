/*
 * Prepares the state for four daily screens under a fixed clock and photographs them one after
 * another. For each screen the managers are set first, then the panel is opened, given frames to
 * load, shot and closed before the next begins. A failed shot turns the result false, but the
 * remaining screens are still taken.
 */
#include "DailyShots.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Director.h"
#include "framework/data/mItem.h"
#include "meta/challenge/PanelChallengeDailyChallenge.h"
#include "meta/challenge/PanelChallengeShop.h"
#include "meta/challenge/PanelChallengeSign.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "shotkit/ShotSession.h"

namespace {

// The pointer is looked up after the thirty frames, not kept from the opening call, and is null if
// the panel is not there; callers that use it must test it.
template <class P>
P* openLoaded(ShotSession& session) {
    Director::openPanel<P>();
    session.step(30);
    return Director::findPanel<P>();
}

template <class P>
void closeAll(ShotSession& session) {
    if (auto* p = Director::findPanel<P>()) p->close(true);
    session.step(5);
}

}  // namespace

bool shootDailyScreens(ShotSession& session) {
    // The screens follow the managers' queued events.
    engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] { KVEventDispatcher::Update(); });
    // 10:20:35 on a fixed day: the shop has drawn at 0:00 and 8:00 and counts down to 16:00.
    engine::WallClock::setOverride([] { return int64_t{1772445600 + 20 * 60 + 35} * 1000; }, 0);
    mgrChallengeGame::curShowStageId = 4;
    // Starts from a reset shop, draws under the fixed clock, and only then marks an entry as
    // received.
    mgrChallengeShop::resetForTests();
    mgrChallengeShop::tick();
    mgrChallengeShop::setShopReceivedState(1, 1);
    bool ok = true;
    if (auto* p = openLoaded<PanelChallengeShop>(session)) {
        (void)p;
        mgrChallengeShop::tick();
        ok &= session.shot(30, "shop.png");
    }
    closeAll<PanelChallengeShop>(session);

    // Days 1 and 2 signed, the last yesterday: day 3 is claimable.
    mgrChallengeSign::resetForTests();
    // 1772445600 is 10:00 on the fixed day, so taking off 86400 seconds gives 10:00 the day
    // before.
    mgrChallengeSign::currSaveInfo.sign_data[mgrChallengeSign::SEVEN_DAYS] = {2, 1772445600 - 86400};
    openLoaded<PanelChallengeSign>(session);
    ok &= session.shot(30, "sign.png");
    closeAll<PanelChallengeSign>(session);

    // Stages 1 and 2 claimed, 3 claimable, the rest locked.
    mgrChallengeGame::setStageRewardState(1, 2);
    mgrChallengeGame::setStageRewardState(2, 2);
    mgrChallengeGame::setStageRewardState(3, 1);
    openLoaded<PanelChallengeStageReward>(session);
    ok &= session.shot(30, "stagereward.png");
    closeAll<PanelChallengeStageReward>(session);

    // A stroke round the array's ring.
    if (mItem::Inst) mItem::Inst->m_data["30"].amount = 1;
    if (auto* p = openLoaded<PanelChallengeDailyChallenge>(session)) {
        glm::vec2 c = p->areaCentre();
        // One event object serves the whole stroke, with a single phase flag set at a time: begin,
        // 41 moves, end.
        KVTouchEventContext e;
        e.bBegin = true;
        p->onDrawTouch(e);
        e.bBegin = false;
        e.bMove = true;
        for (int i = 0; i <= 40; ++i) {
            // 32 steps make a full turn, so 41 points cover one and a quarter while the radius
            // grows from 60 to 140. At i = 8 the angle is a quarter turn and r is 76, which puts
            // the point at c + (0, 76).
            float a = 6.2831853f * i / 32;
            float r = 60 + 2.0f * i;
            e.curPos = c + glm::vec2(r * std::cos(a), r * std::sin(a));
            p->onDrawTouch(e);
        }
        e.bMove = false;
        e.bEnd = true;
        p->onDrawTouch(e);
        ok &= session.shot(20, "daily.png");
    }
    closeAll<PanelChallengeDailyChallenge>(session);
    // The override is global; clearing it returns whatever is shot next to the real clock.
    engine::WallClock::clearOverride();
    return ok;
}
