/*
 * Drives a bonus stage frame by frame: while the hero may run, the rail takes its step along the
 * route first and the hero's own update follows. start builds the route both depend on and listens
 * for camera shakes and stop zones. The forward move also detects the end, upon which it stops the
 * hero and opens the win dialog, whose callback sends the game-over event.
 */
#include "modes/easteregg/GamePlayerParentChallengeEasterEgg.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/easteregg/BonusResult.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/HeroWalls.h"

using engine::SceneObject;

void GamePlayerParentChallengeEasterEgg::start() {
    clearRoute();
    if (SceneObject* root = posNodeRoot.get()) appendRoute(root);
    idx = 1;
    if (routNodes.size() < 3)
        engine::Log::warn(engine::str("GamePlayerParentChallengeEasterEgg: a route of ", routNodes.size(),
                                      " nodes; the stage ends at its last node"));
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [this](const std::any&) { shake(nodeCamera.get()); });
    Bus::RegisterEvent(HeroWalls::FORWARD_MOVE_STAGE_CHANGED, this,
                       [this](const std::any& d) { bStopForwardMove = eventValue<bool>(d, false); });
}

void GamePlayerParentChallengeEasterEgg::onDestroy() { KVEventDispatcher::RemoveEvent(this); }

void GamePlayerParentChallengeEasterEgg::update() {
    GamePlayerChallengeEasterEgg* hero = playerRef.get();
    if (!hero || !hero->canRuning()) return;
    doForwardMove();
    // Asked again because the move may just have ended the stage.
    if (hero->canRuning()) hero->customUpdate();
}

// With 5 nodes the stage ends once idx gets to 4, with 2 nodes once it gets to 2. With one node or
// none, the starting idx of 1 already meets it.
int GamePlayerParentChallengeEasterEgg::endIndex() const {
    int n = static_cast<int>(routNodes.size());
    return n >= 3 ? n - 1 : n;
}

void GamePlayerParentChallengeEasterEgg::doForwardMove() {
    if (ended_) return;
    // A short route: nothing to walk to, the stage ends where it stands.
    if (idx >= endIndex()) {
        finish();
        return;
    }
    // Checked after the end test, so a route too short to walk ends the stage even while a stop
    // zone holds the rail.
    if (bStopForwardMove) return;
    GamePlayerChallengeEasterEgg* hero = playerRef.get();
    float dt = static_cast<float>(engine::Engine::instance().clock().deltaTime());
    float factor = hero && hero->bFlying ? kFlyFactor : 1.0f;
    SceneObject* obj = object();
    if (step(obj, dt, factor) != Step::Arrived) return;
    if (idx >= endIndex()) {
        finish();
        // On a two-node route idx has run past the list here, so there is no next node to face.
        if (idx < static_cast<int>(routNodes.size())) turnToNext(obj);
        return;
    }
    turnToNext(obj);
}

void GamePlayerParentChallengeEasterEgg::finish() {
    if (ended_) return;
    // Set before the calls below, so the stage ends and reports its win once.
    ended_ = true;
    GamePlayerChallengeEasterEgg* hero = playerRef.get();
    int coins = hero ? hero->numCoin : 0;
    if (hero) hero->doEnd();
    // The dialog shows the run's coins; the stage's end record is the fixed win one (the host reads
    // only bWin).
    BonusResult::open(true, coins, []() {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_GAME_OVER,
                                            GameEndData{true, true, 0, false});
    });
}
