/*
 * Connects the game's parts through stored callbacks, in two phases. GameWiring::connect registers
 * the component, widget and mode creators, hands lambdas to the run feedback, the splash scene,
 * the main scene and the debug menu, and leaves startGame in Main::onStartGame for later. When
 * that callback runs, startGame sets up the loader creator, the service hooks, the font and the
 * atlas handler, and then runs the splash scene. That scene goes on to use the managers, consent
 * step and first screen that connect put into SceneSplash::hooks, so connect has to come before
 * startGame.
 */
#include "app/GameWiring.h"

#include "debug/DebugMain.h"
#include "debug/DebugTools.h"
#include "debug/mgrDebug.h"
#include "engine/core/Log.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/res/BuiltinResources.h"
#include "engine/res/SpriteAtlasRequests.h"
#include "engine/res/TemplateAsset.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/TextMeasure.h"
#include "framework/assets/ResLoader.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/Director.h"
#include "framework/core/Main.h"
#include "framework/core/SceneMain.h"
#include "framework/core/SceneSplash.h"
#include "framework/data/rixa_db.h"
#include "framework/services/ServiceHooks.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/challenge/ChallengeMode.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/EasterEggComponents.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/NormalComponents.h"
#include "modes/normal/NormalMode.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/PanelGame.h"
#include "modes/normal/PanelGetGold.h"
#include "modes/normal/PanelLoseGame.h"
#include "modes/normal/PanelStartTarget.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/RunFeedback.h"
#include "modes/vedidov/VedIdovComponents.h"
#include "modes/vedidov/VedIdovPanels.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/base/ExportViewTool.h"
#include "ui/base/KVGLoader.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/CommonWidgets.h"
#include "ui/common/PanelLoading.h"
#include "ui/common/PanelLocalBanner.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelPrivacyTip.h"
#include "ui/common/PanelSetting.h"
#include "ui/common/PanelWait.h"
#include "ui/common/ViewJumpGameSingle.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"
#include "ui/common/mgrGuide.h"
#include "ui/common/mgrSound.h"
#include "ui/common/mgrVideoRecorder.h"

namespace {

// Pairs a name with a step that adds a T component to the object it is handed;
// manager<mgrSound>("mgrSound") gives an entry that calls root.addComponent<mgrSound>(). Nothing
// is created until that step is called.
template <class T>
SceneSplash::Hooks::Manager manager(const char* name) {
    return {name, [](engine::SceneObject& root) { root.addComponent<T>(); }};
}

// The splash scene's managers in their order.
std::vector<SceneSplash::Hooks::Manager> splashManagers() {
    // The mgrGame entry ignores the object it receives and loads the saved record instead of
    // adding a component, so its place in the list decides when the record is read relative to the
    // managers around it.
    return {
        manager<mgrSound>("mgrSound"),
        manager<mgrDebug>("mgrDebug"),
        manager<mgrVideoRecorder>("mgrVideoRecorder"),
        manager<mgrGuide>("mgrGuide"),
        {"mgrGame", [](engine::SceneObject&) { mgrGame::loadRecord(); }},
        manager<mgrChallengeGame>("mgrChallengeGame"),
        manager<mgrChallengeEasterEggGame>("mgrChallengeEasterEggGame"),
        manager<mgrChallengeVedIdovGame>("mgrChallengeVedIdovGame"),
        manager<mgrEquip>("mgrEquip"),
        manager<mgrChallengeShop>("mgrChallengeShop"),
        manager<mgrChallengeSign>("mgrChallengeSign"),
        manager<mgrDownload>("mgrDownload"),
    };
}

// Only assigns hooks: the bodies run later, when the scenes call them, and they read flags such as
// b_enter_challenge at that moment and not during wiring.
void wireSplash() {
    SceneSplash::Hooks& h = SceneSplash::hooks;
    h.managers = splashManagers();
    h.consent = [](SuccessCallback cb) {
        // Both paths end in cb(true): at once when no consent is needed, otherwise when the panel
        // calls back. The lambda holds its own copy of cb because the panel answers after this
        // function has returned.
        if (PanelPrivacyTip::needsConsent()) {
            Director::openPanel<PanelPrivacyTip>(std::any(), [cb](bool) { cb(true); });
            return;
        }
        cb(true);
    };
    h.enter = [] {
        ExportViewTool::default_click_sound = "btn.mp3";
        ViewTipItem::init();
        mgrDownload::startDownload();
        mgrSound::playMusicById("1", true);
    };
    h.firstScreen = [] {
        // An open main panel means there is already a first screen, so a repeated call must not
        // stack another one. After that check the stored flag picks the challenge lobby (1) or the
        // main panel (other values).
        if (Director::findPanel<PanelMain>()) return;
        if (db::rixa_db::b_enter_challenge == 1) {
            engine::Log::info("SceneSplash: first screen PanelChallengeMain");
            openChallengeMain(false);
            return;
        }
        Director::openPanel<PanelMain>();
    };
    // Enter and exit are a pair: the game panel opened on entering the scene is closed by the exit
    // hook, so a change to the panel type has to be made in both.
    SceneMain::enterHook = [] {
        mgrSound::playMusicById("1", true);
        Director::openPanelByWait<PanelGame>();
    };
    SceneMain::exitHook = [] { Director::closePanel<PanelGame>(); };
}

// The debug menu's normal-mode rows: shown during a normal run; stage N closes the run's panels and
// opens a new game screen on that stage.
void wireDebugMenu() {
    // The challenge lobby's settings button (with the remote switch) and the arena's debug button.
    PanelChallengeMain::openDebugMenu = [] { mgrDebug::openDebugMenu(); };
    DebugMain::normal.running = [] { return mgrGame::bNormal; };
    // The order matters: the old run's panels close first, then the run state is reset, and
    // PanelGame opens last so that it finds the new stage already set. The id is kept both as text
    // and as a number, and both must come from the same n; stage 12 sets "12" and 12.
    DebugMain::normal.enterStage = [](int n) {
        Director::closePanel<PanelStartTarget>();
        Director::closePanel<PanelSetting>();
        Director::closePanel<PanelLoseGame>();
        Director::closePanel<PanelGetGold>();
        Director::closePanel<PanelGame>();
        mgrGame::bStart = false;
        mgrGame::setStageId(std::to_string(n));
        mgrGame::curShowStageId = n;
        Director::openPanel<PanelGame>();
    };
}

}  // namespace

// Creators are registered before the handlers and hooks are filled in. The hooks set by plain
// assignment replace their earlier value, so calling this again leaves one handler in each and not
// a chain of them.
void GameWiring::connect() {
    engine::registerEngineComponents();
    registerNormalComponents();
    registerChallengeComponents();
    registerEasterEggComponents();
    registerCommonWidgets();
    registerNormalWidgets();
    registerNormalMode();
    registerChallengeWidgets();
    registerEasterEggWidgets();
    registerDebugWidgets();
    registerChallengeMode();
    registerVedIdovComponents();
    registerVedIdovPanels();
    // The challenge's unlimited-energy offer is the normal one on its energy kind, one at a time.
    mgrChallengeGame::openEnergyOffer = [](std::function<void()> cb) {
        // cb is taken by value, so it can be moved into the panel's context, which then carries it
        // for as long as the offer needs it.
        Director::openPanelWithSingleton<PanelEnergyInfinite>(PanelEnergyInfiniteContext{1, std::move(cb)});
    };
    RunFeedback::Handlers h;
    h.playSound = [](const std::string& id) { mgrSound::playSoundById(id); };
    h.alertText = [](const std::string& text) { mgrAlert::alertText(text); };
    h.alertDialog = [](const std::string& text, std::function<void()> onYes) {
        // A yes-only dialog: its one button goes on (a "no" would leave a paused run paused).
        mgrAlert::alertDialog(text, std::move(onYes), nullptr, true);
    };
    // The handlers are collected first and handed over as one set; h is moved from here and must
    // not be used afterwards.
    RunFeedback::setHandlers(std::move(h));
    Director::setWaitPanel<PanelWait>();
    wireSplash();
    wireDebugMenu();
    // Stored and not called: the start waits until Main has done its own part.
    Main::onStartGame = [] { startGame(); };
}

// Everything the first scene may rely on is put in place before runScene at the end; a new
// registration belongs above that call.
void GameWiring::startGame() {
    RegisterFui::registerClass();
    // Each call makes a new KVGLoader and passes its ownership to the caller through the
    // unique_ptr.
    engine::ui::ObjectFactory::setLoaderCreator([] { return std::make_unique<KVGLoader>(); });
    ResLoader::installServiceHooks();
    mgrAlert::installServiceHooks();
    mgrSound::installServiceHooks();
    mgrVideoRecorder::installServiceHooks();
    mgrGuide::installServiceHooks();
    PanelLocalBanner::installServiceHooks();
    ViewJumpGameSingle::installServiceHooks();
    ServiceHooks::openDebugMenu = [] { mgrDebug::openDebugMenu(); };
    // The built-in "simhei" font is the toolkit's default font.
    if (std::string font = engine::BuiltinResources::fontPath("Fonts/simhei"); !font.empty())
        engine::ui::TextMeasure::registerFont("simhei", font);
    // Runs whether or not a font file was found above; with an empty path only the registration is
    // skipped and the default name is still set.
    engine::ui::TextMeasure::setDefaultFont("simhei");
    // Sprite atlases asked for by tag come from "Assets/Game/res/spriteatlas/{tag}.spriteatlas".
    engine::SpriteAtlasRequests::setHandler(
        [](const std::string& tag, engine::SpriteAtlasRequests::Answer answer) {
            // The load may finish after this handler has returned, so answer is copied into the
            // callback. The loaded pointer is passed on as it comes, without a null check here,
            // which leaves that case to the receiver of the answer.
            ResLoader::loadRes<engine::TemplateAsset>(
                ResLoader::spriteAtlasKey(tag),
                [answer](std::shared_ptr<engine::TemplateAsset> a) { answer(a); });
        });
    Director::runScene<SceneSplash, PanelLoading>();
}
