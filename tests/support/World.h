#pragma once
// resetWorld(): every class-wide state the game keeps, back to a fresh program's. Fixtures call it in
// SetUp and TearDown instead of listing resets by hand; a manager with class-wide state joins here.
// The tables are read-only content and stay loaded unless dropTables (start-up tests load them).
#include "debug/DebugMain.h"
#include "engine/core/Engine.h"
#include "engine/render/ImmediateGui.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Main.h"
#include "framework/core/Pool.h"
#include "framework/core/TimerList.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/KVSdkMiddleware.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/VibrationSetting.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "modes/easteregg/BonusResult.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/normal/mgrGame.h"
#include "ui/base/PanelBase.h"
#include "ui/common/ModeLauncher.h"

inline void resetWorld(bool dropTables = false) {
    engine::Engine::instance().reset();
    engine::Scene::instance().reset();
    engine::Tweens::reset();
    engine::Tweens::install();
    TimerList::inst().reset();
    KVEventDispatcher::dispatcher().reset();
    Pool::Inst().reset();
    Main::reset();
    Director::reset();
    mgrGame::resetForTests();
    VibrationSetting::reset();
    ModeLauncher::reset();
    FileRecord::reset();
    if (dropTables) CfgLoader::reset();
    KVSdkMiddleware::reset();
    SdkBridge::reset();
    mgrSdk::reset();
    mgrAdv::reset();
    GameStatistics::reset();
    ServiceHooks::reset();
    db::rixa_db::resetDefaults();
    BonusStageScene::resetForTests();
    mgrChallengeShop::resetForTests();
    mgrChallengeSign::resetForTests();
    BonusResult::setOpener(nullptr);
    DebugMain::normal = {};
    engine::ImmediateGui::reset();
    // No banner shown by the screen hooks.
    PanelBase::showingBannerAdvId.clear();
    PanelBase::lastShowingNativeBannerTime = 0;
    PanelBase::NATIVE_BANNER_REFRESH_INTERVALE = 10;
}
