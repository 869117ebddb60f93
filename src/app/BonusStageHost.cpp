/*
 * Takes a bonus stage from the main menu to its game over with a small state machine kept in one
 * static Host. start() sets the first step and hooks tick() into the frame's LateUpdate phase.
 * tick() then moves at most one step per call, each time polling for what that step needs. The
 * game-over event returns the machine to Idle, and from there again() can replay the stage.
 */
#include "app/BonusStageHost.h"

#include "engine/core/Engine.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventListener.h"
#include "framework/core/KVEventDispatcher.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "modes/challenge/ChallengeMode.h"
#include "modes/easteregg/BonusStageScene.h"
#include "ui/common/PanelMain.h"

namespace {

// tick() does nothing in Idle and Running; Running ends through the game-over event, not by
// polling.
enum class Step { Idle, Menu, Lobby, Loading, Running };

struct Host : IEventListener {
    bool isListenerValid() override { return true; }
    int stageId = 0;
    Step step = Step::Idle;
    bool hooked = false;
};
Host& host() {
    static Host h;
    return h;
}

// Null while the panel is absent, still loading, or the Director is waiting, so the caller just
// tries again next frame.
PanelChallengeMain* lobby() {
    auto* p = Director::findPanel<PanelChallengeMain>();
    return p && p->isLoaded() && !Director::isWaiting() ? p : nullptr;
}

void tick() {
    auto& h = host();
    switch (h.step) {
        case Step::Idle:
        case Step::Running:
            break;
        case Step::Menu:
            if (auto* menu = Director::findPanel<PanelMain>(); menu && menu->isLoaded()) {
                Director::closePanel<PanelMain>();
                openChallengeMain(false);
                h.step = Step::Lobby;
            }
            break;
        case Step::Lobby:
            // The lobby stands with its own stage before the bonus one replaces it.
            if (PanelChallengeMain* p = lobby(); p && p->bPrefabLoaded && p->loadingStageId.empty()) {
                KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, h.stageId);
                h.step = Step::Loading;
            }
            break;
        case Step::Loading:
            // The enter event goes out only once the requested stage exists; until then this step
            // repeats.
            if (BonusStageScene::stage()) {
                KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE, h.stageId);
                h.step = Step::Running;
            }
            break;
    }
}

}  // namespace

void BonusStageHost::start(int stageId) {
    auto& h = host();
    h.stageId = stageId;
    h.step = Step::Menu;
    // A further start() only swaps the stage and step, since the listener and the frame hook are
    // already in place.
    if (h.hooked) return;
    h.hooked = true;
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_GAME_OVER, &h, [](const std::any&) {
        // A game over in another step is ignored, so it cannot cancel a start that is still under
        // way.
        if (host().step == Step::Running) host().step = Step::Idle;
    });
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, tick, 90);
}

void BonusStageHost::again() {
    // Skips the Menu step because tick() has already closed the main menu; the stage id stays as
    // start() set it.
    if (host().step == Step::Idle) host().step = Step::Lobby;
}
// Already true from start() on, so also while the menu and lobby are awaited.
bool BonusStageHost::running() { return host().step != Step::Idle; }
int BonusStageHost::stageId() { return host().stageId; }

void BonusStageHost::reset() {
    KVEventDispatcher::RemoveEvent(&host());
    host() = Host();
}
