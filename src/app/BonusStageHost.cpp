#include "app/BonusStageHost.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Package.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventListener.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/easteregg/CustomItemPowerEasterEgg.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "ui/common/PanelMain.h"

namespace {

struct Host : IEventListener {
    bool isListenerValid() override { return true; }
    int stageId = 0;
    bool pending = false;
    bool running = false;
    bool hooked = false;
    engine::WeakRef<CustomItemPowerEasterEgg> counter;
};
Host& host() {
    static Host h;
    return h;
}

void showCounter() {
    ResLoader::loadFuiPackageAsync("Assets/Game/fgui/challengeMain/challengeMain", [](bool ok) {
        if (!ok || !host().running || host().counter) return;
        auto obj = engine::ui::Package::createObjectFromUrl(CustomItemPowerEasterEgg::URL);
        auto* w = dynamic_cast<CustomItemPowerEasterEgg*>(obj.get());
        if (!w) return;
        obj.release();
        w->setXY(188, 110);
        // The hero's power from the start, not a previous stage's last number.
        if (GamePlayerChallengeEasterEgg* hero = BonusStageScene::hero()) w->setAmount(hero->bulletPower);
        host().counter = engine::WeakRef<CustomItemPowerEasterEgg>(
            Director::getLayer(PANEL_LAYER::UI)->add(std::unique_ptr<CustomItemPowerEasterEgg>(w)));
    });
}

void onGameOver() {
    auto& h = host();
    if (!h.running) return;
    h.running = false;
    mgrChallengeEasterEggGame::clearAttrValue();
    if (CustomItemPowerEasterEgg* c = h.counter.get()) c->dispose();
    h.counter = {};
    // The dialog's close is still on the stack: the stage goes next frame.
    Timer::callLater(0.5f, [] {
        BonusStageScene::leave();
        Director::openPanel<PanelMain>();
    });
}

void enter() {
    auto& h = host();
    h.pending = false;
    h.running = true;
    mgrChallengeEasterEggGame::addEnterEasterEggCount(1);
    Director::closePanel<PanelMain>();
    bool ok = BonusStageScene::enter(h.stageId, [](bool loaded) {
        if (!loaded) {
            engine::Log::error("bonus stage host: the stage did not load");
            host().running = false;
            Director::openPanel<PanelMain>();
            return;
        }
        showCounter();
        KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_GAME_START);
    });
    if (!ok) {
        h.running = false;
        Director::openPanel<PanelMain>();
    }
}

void tick() {
    auto& h = host();
    if (!h.pending || h.running) return;
    PanelMain* menu = Director::findPanel<PanelMain>();
    if (menu && menu->isLoaded()) enter();
}

}  // namespace

void BonusStageHost::start(int stageId) {
    auto& h = host();
    h.stageId = stageId;
    h.pending = true;
    if (h.hooked) return;
    h.hooked = true;
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_GAME_OVER, &h, [](const std::any&) { onGameOver(); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE, &h,
                                     [](const std::any& d) {
                                         if (CustomItemPowerEasterEgg* c = host().counter.get()) c->feed(d);
                                     });
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, tick, 90);
}

void BonusStageHost::again() { host().pending = true; }
bool BonusStageHost::running() { return host().running; }
int BonusStageHost::stageId() { return host().stageId; }

void BonusStageHost::reset() {
    KVEventDispatcher::RemoveEvent(&host());
    host() = Host();
}
