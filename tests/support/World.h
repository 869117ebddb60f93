#pragma once
// resetWorld(): every class-wide state the game keeps, back to a fresh program's. Every fixture calls it
// first in SetUp and last in TearDown instead of listing resets by hand; a class with class-wide state
// joins here (tests/support/WorldTest.cpp shows two fixtures in a row leave nothing to each other).
// The tables are read-only content and stay loaded unless dropTables (start-up tests load them).
// The data folder's root is left as the fixture set it: "" would point a test at the user's own folder.
#include "debug/DebugMain.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/host/HostInterop.h"
#include "engine/input/Input.h"
#include "engine/net/WebClient.h"
#include "engine/render/ImmediateGui.h"
#include "engine/render/RenderSettings.h"
#include "engine/res/BundleLoader.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/KVWebRequest.h"
#include "framework/assets/ResLoader.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Main.h"
#include "framework/core/Pool.h"
#include "framework/core/TimerList.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/GameStatisticsHttp.h"
#include "framework/services/KVAndroidBridge.h"
#include "framework/services/KVSdkMiddleware.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/VibrationSetting.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/BonusResult.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/EnergyInfinite.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "sdk/core/KVChannelInfo.h"
#include "sdk/core/KVJSBridge.h"
#include "sdk/core/KVSdk.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVTools.h"
#include "ui/base/PanelBase.h"
#include "ui/common/CustomDamageNum.h"
#include "ui/common/ModeLauncher.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"
#include "ui/common/mgrGuide.h"
#include "ui/common/mgrSound.h"
#include "ui/common/mgrVideoRecorder.h"

inline void resetWorld(bool dropTables = false) {
    engine::Engine::instance().reset();
    // The scene and the tweens after the engine: their resets hook them into the fresh engine again.
    engine::Scene::instance().reset();
    engine::Tweens::reset();
    engine::Tweens::install();
    Director::reset();
    engine::ui::Root::reset();
    engine::Input::reset();
    engine::Layers::reset();
    engine::ImmediateGui::reset();
    engine::ui::Package::removeAllPackages();
    engine::ui::ObjectFactory::clearExtensions();
    engine::ui::ObjectFactory::setLoaderCreator(nullptr);
    engine::BundleLoader::reset();
    engine::BundleLoader::setContentRoot("");
    engine::RenderSettings::instance().reset();
    engine::WebClient::instance().reset();
    engine::HostInterop::reset();
    engine::WallClock::clearOverride();
    engine::Log::setSink({});
    TimerList::inst().reset();
    KVEventDispatcher::dispatcher().reset();
    Pool::Inst().reset();
    Main::reset();
    AssetBundleManager::reset();
    ResLoader::reset();
    mgrDownload::reset();
    KVWebRequest::reset();
    FileRecord::reset();
    if (dropTables) CfgLoader::reset();
    mItem::Inst = nullptr;
    KVSdkMiddleware::reset();
    SdkBridge::reset();
    KVAndroidBridge::reset();
    mgrSdk::reset();
    mgrAdv::reset();
    GameStatistics::reset();
    GameStatisticsHttp::reset();
    ServiceHooks::reset();
    VibrationSetting::reset();
    db::rixa_db::resetDefaults();
    db::rixa_db::onApplied = nullptr;
    KVSDK::KVSdk::shutdown();
    KVSDK::KVHttp::setTransport(nullptr);
    KVSDK::KVTools::setResourceProvider(nullptr);
    KVSDK::KVLog::setDebug(false);
    KVSDK::KVChannelInfo::reset();
    KVJSBridge::reset();
    // The modes' and the meta game's managers.
    mgrGame::resetForTests();
    mgrChallengeGame::resetForTests();
    mgrChallengeVedIdovGame::resetForTests();
    mgrChallengeEasterEggGame::resetForTests();
    mgrEquip::resetForTests();
    mgrChallengeShop::resetForTests();
    mgrChallengeSign::resetForTests();
    BonusStageScene::resetForTests();
    BonusResult::setOpener(nullptr);
    PanelChallengeMain::resetHooks();
    EnergyInfinite::reset();
    RunFeedback::setHandlers({});
    RunAssets::setSource(nullptr);
    RunAssets::setLoader(nullptr);
    // The screens' services.
    ModeLauncher::reset();
    mgrGuide::reset();
    mgrSound::reset();
    mgrAlert::reset();
    mgrVideoRecorder::reset();
    CustomDamageNum::reset();
    ViewTipItem::reset();
    DebugMain::normal = {};
    // No banner shown by the screen hooks.
    PanelBase::showingBannerAdvId.clear();
    PanelBase::lastShowingNativeBannerTime = 0;
    PanelBase::NATIVE_BANNER_REFRESH_INTERVALE = 10;
}
