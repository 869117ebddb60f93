/*
 * Drives start-up as a chain of stages that update() advances by the game clock. start() hooks up
 * the message bus and requests the asset manifest; its arrival, or a time limit, leads to the
 * portrait check, then a short delay, then startGame(). Both waits are bounded, so with no
 * manifest and no portrait screen the game still starts after about 10 + 3 + 0.5 = 13.5 seconds.
 */
#include "framework/core/Main.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/SpriteAtlasRequests.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Root.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/core/AppConst.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/GConst.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/mgrSdk.h"

Main* Main::Inst = nullptr;
bool Main::isInited = false;
std::function<bool()> Main::isPortrait = [] {
    auto& root = engine::ui::Root::instance();
    return root.screenWidth() <= root.screenHeight();
};

namespace {

double gameNow() { return engine::Engine::instance().clock().time(); }

}  // namespace

Main* Main::createEntry() {
    engine::Scene::instance().attach();
    engine::ui::Root::install();
    engine::SceneObject* root = engine::Scene::instance().createObject("Main");
    return root->addComponent<Main>();
}

// Clears the statics and the atlas handler only; a live component keeps its drain hook until
// onDestroy.
void Main::reset() {
    Inst = nullptr;
    isInited = false;
    engine::SpriteAtlasRequests::setHandler(nullptr);
}

void Main::start() {
    // A second Main goes inert instead of starting everything twice. onDestroy leaves isInited
    // set, so a Main created later is inert too unless reset() ran.
    if (isInited) {
        inert_ = true;
        return;
    }
    isInited = true;
    Inst = this;
    // One scene runs for the whole game, so the root object outlives everything already.
    drainHook_ = engine::Engine::instance().addHook(engine::FramePhase::PreUpdate,
                                                    [] { KVEventDispatcher::Update(); });
    SdkBridge::init();
    object()->addComponent<mgrSdk>();
    mgrSdk::getBaseChannelInfo();
    engine::Log::info(engine::str("time:", gameNow()));
    // Stage and deadline are set before the request, because onManifestLoaded ignores a callback
    // that finds any other stage, even one made during Initialize.
    stage_ = Stage::WaitManifest;
    deadline_ = gameNow() + kManifestWaitLimit;
    object()->addComponent<AssetBundleManager>();
    // The callback may come after this component is gone, so it holds a weak reference.
    engine::WeakRef<Main> self(this);
    AssetBundleManager::Initialize(AppConst::PublishAssetDirName, [self] {
        if (Main* m = self.get()) m->onManifestLoaded();
    });
}

void Main::onManifestLoaded() {
    // A manifest that arrives after the time limit must not throw a later stage back to the
    // portrait check.
    if (stage_ != Stage::WaitManifest) return;
    checkOrientation();
}

void Main::checkOrientation() {
    stage_ = Stage::WaitPortrait;
    nextCheck_ = gameNow() + 0.1;
    deadline_ = gameNow() + kPortraitWaitLimit;
}

void Main::startLater(float time) {
    engine::Log::info("--------------startLater");
    stage_ = Stage::WaitStart;
    waitUntil_ = gameNow() + time;
}

void Main::update() {
    if (inert_) return;
    double now = gameNow();
    switch (stage_) {
        case Stage::WaitManifest:
            if (now >= deadline_) {
                engine::Log::warn(engine::str("Main: the asset manifest did not load in ", kManifestWaitLimit,
                                              " s; going on"));
                checkOrientation();
            }
            break;
        case Stage::WaitPortrait:
            // The small tolerance keeps rounding in the summed times from delaying a check by a
            // whole frame.
            if (now + 1e-9 < nextCheck_) break;
            // An unset isPortrait counts as not portrait, so the deadline decides.
            if (isPortrait && isPortrait()) {
                startLater(0.5f);
            } else if (now >= deadline_) {
                engine::Log::warn(engine::str("Main: no portrait orientation after ", kPortraitWaitLimit,
                                              " s; starting anyway"));
                startLater(0.5f);
            } else {
                nextCheck_ = now + 0.1;
            }
            break;
        case Stage::WaitStart:
            if (now + 1e-9 >= waitUntil_) startGame();
            break;
        default:
            break;
    }
}

void Main::startGame() {
    // Set first, so later updates fall to the default case and the game starts once.
    stage_ = Stage::Started;
    engine::Log::info("------------------ startGame ------------------");
    engine::ui::Root::instance().setDesignSize(GConst::designWidth, GConst::designHeight);
    Director::init();
    if (onStartGame)
        onStartGame();
    else
        engine::Log::error("Main: nothing to start (no start-up wiring)");
}

void Main::onDestroy() {
    if (drainHook_) engine::Engine::instance().removeHook(drainHook_);
    drainHook_ = 0;
    // An inert duplicate must not clear the pointer to the live Main.
    if (Inst == this) Inst = nullptr;
}
