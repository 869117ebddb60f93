/*
 * Builds the splash job as a fixed chain of steps, each a member function that receives a callback
 * and must call it for the chain to move on. Steps that load assets run a child job whose progress
 * feeds the current step of curTask, while steps that depend on the SDK poll a flag with a time
 * limit. A failed or timed-out step reports false, yet the job still continues to the next one.
 * Managers, consent and screens come from the static hooks, which have to be filled in before the
 * step that uses them runs.
 */
#include "framework/core/SceneSplash.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/TextAsset.h"
#include "engine/tween/Tweens.h"
#include "framework/assets/KVWebRequest.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Main.h"
#include "framework/core/TaskManager.h"
#include "framework/core/Timer.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/mAutoIncreaseItem.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/KVSdkMiddleware.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"

namespace {

// Unscaled time keeps the wait limits in real seconds even when game time is slowed or paused.
double realNow() { return engine::Engine::instance().clock().unscaledTime(); }

// A step that throws is logged and still completes, so the job always ends.
TaskManager::Call guarded(const char* name, std::function<void(SuccessCallback)> body) {
    // TaskManager ends the whole job when a call throws, so the exception has to be caught here
    // for the later steps to run. Only throws made before body returns are caught, not those from
    // a later callback.
    return [name, body = std::move(body)](SuccessCallback done) {
        try {
            // Passes a copy, so done can still be called in the handler after body has moved its
            // own away.
            body(done);
        } catch (const std::exception& e) {
            engine::Log::error(engine::str("SceneSplash.", name, " failed: ", e.what()));
            done(false);
        }
    };
}

// Polls cond on the timer list every interval until it holds or limit seconds have passed.
void waitFor(float interval, float limit, std::function<bool()> cond, const std::string& what,
             SuccessCallback done) {
    // The condition is first tested when the timer fires, not here, so done is not called before
    // waitFor returns. It is tested ahead of the limit, so a condition that becomes true on the
    // last poll still counts as success.
    double start = realNow();
    Timer::callLoop(interval, [cond = std::move(cond), what, done, start, limit](Timer& t) {
        if (cond()) {
            // Stops the loop before reporting, so that it does not poll again and complete the
            // step twice.
            t.stop();
            done(true);
        } else if (realNow() - start >= limit) {
            t.stop();
            engine::Log::warn(
                engine::str("SceneSplash: no ", what, " after ", limit, " s; going on without it"));
            done(false);
        }
    });
}

// Null until Main has an instance, so callers must check it before adding components.
engine::SceneObject* rootObject() { return Main::Inst ? Main::Inst->object() : nullptr; }

void cfgLoaderInit(SuccessCallback cb) {
    ResLoader::loadRes<engine::TextAsset>(CfgLoader::CFG_ASSET,
                                          [cb](std::shared_ptr<engine::TextAsset> asset) {
                                              // A missing asset is passed on as a null text,
                                              // leaving CfgLoader to decide the outcome and call
                                              // cb.
                                              if (!asset) return CfgLoader::init(nullptr, cb);
                                              // The text is a local that dies when this lambda
                                              // returns, so init must not keep the pointer.
                                              std::string text = asset->text();
                                              CfgLoader::init(&text, cb);
                                          });
}

}  // namespace

// Steps run in the order they are added. With 13 calls of weight 1 and one of weight 5 the total
// is 18, so initGameRes starts at 12/18, about 0.67, and ends at 17/18, about 0.94. The calls
// capture this, so the scene must outlive the job.
std::shared_ptr<TaskManager> SceneSplash::getTaskManager() {
    curTask = TaskManager::create();
    curTask->addFguiPackage("Assets/Game/fgui/base/base");
    curTask->addFguiPackage("Assets/Game/fgui/channel/channel");
    auto add = [this](const char* name, void (SceneSplash::*op)(SuccessCallback), int weight = 1) {
        curTask->addCall(guarded(name, [this, op](SuccessCallback cb) { (this->*op)(std::move(cb)); }),
                         weight);
    };
    add("initNative", &SceneSplash::initNative);
    add("initGameRes1", &SceneSplash::initGameRes1);
    add("initFileRecord", &SceneSplash::initFileRecord);
    add("initGameRes2", &SceneSplash::initGameRes2);
    add("initGameCfg", &SceneSplash::initGameCfg);
    add("initGameRes3", &SceneSplash::initGameRes3);
    add("initBaseModule", &SceneSplash::initBaseModule);
    add("initGameRes5", &SceneSplash::initGameRes5);
    add("initManager", &SceneSplash::initManager);
    add("initGameRes6", &SceneSplash::initGameRes6);
    add("initGameRes", &SceneSplash::initGameRes, 5);
    add("enterPrivacyTip", &SceneSplash::enterPrivacyTip);
    return curTask;
}

// Runs a nested job inside the current step. The parent is set before loadAll because an empty
// job, or one whose assets are all cached, completes within that call. It then moves the step's
// progress to its end and calls cb(true) at once.
void SceneSplash::childJob(const std::function<void(TaskManager&)>& fill, SuccessCallback cb) {
    auto job = TaskManager::create();
    job->setParent(curTask);
    if (fill) fill(*job);
    job->setLoadingCallback(std::move(cb));
    job->loadAll();
}

void SceneSplash::emptyChildJob(SuccessCallback cb) { childJob(nullptr, std::move(cb)); }

void SceneSplash::initNative(SuccessCallback cb) {
    KVWebRequest::Init();
    SdkBridge::init();
    waitFor(
        0.001f, kAllowStartWaitLimit, [] { return KVSdkMiddleware::isAllowStartGame; },
        "permission to start from the SDK", std::move(cb));
}

void SceneSplash::initGameRes1(SuccessCallback cb) {
    childJob([](TaskManager& job) { job.addPrefab("Assets/Game/res/prefab/map/road.prefab"); },
             std::move(cb));
}

void SceneSplash::initFileRecord(SuccessCallback cb) { FileRecord::init(std::move(cb)); }

void SceneSplash::initGameRes2(SuccessCallback cb) { emptyChildJob(std::move(cb)); }

void SceneSplash::initGameCfg(SuccessCallback cb) {
    engine::Engine::instance().setTargetFrameRate(60);
    GameStatistics::init();
    cfgLoaderInit(std::move(cb));
    // Takes effect before the next step even if the tables load at once, because the job starts
    // each following call through a timer.
    engine::Tweens::setCapacity(1250, 312);
}

void SceneSplash::initGameRes3(SuccessCallback cb) { emptyChildJob(std::move(cb)); }

void SceneSplash::initBaseModule(SuccessCallback cb) {
    if (engine::SceneObject* root = rootObject()) {
        root->addComponent<mItem>();
        root->addComponent<mAutoIncreaseItem>();
        root->addComponent<mgrAdv>();
        // A second mgrSdk: it registers no handler of its own, its state is shared.
        root->addComponent<mgrSdk>();
    }
    // Runs even without a root object, as do the wait and its callback, so the step completes
    // either way.
    mgrSdk::setVersion();
    waitFor(
        0.05f, kChannelInfoWaitLimit, [] { return mgrSdk::isChnResult; }, "channel information",
        std::move(cb));
}

void SceneSplash::initGameRes5(SuccessCallback cb) { emptyChildJob(std::move(cb)); }

// Adds the managers in list order, skipping entries without a function. If one throws, those after
// it are not added, and the guard logs the error and lets the job go on.
void SceneSplash::initManager(SuccessCallback cb) {
    if (engine::SceneObject* root = rootObject()) {
        for (auto& m : hooks.managers) {
            if (m.add) m.add(*root);
        }
    }
    cb(true);
}

void SceneSplash::initGameRes6(SuccessCallback cb) { emptyChildJob(std::move(cb)); }

void SceneSplash::initGameRes(SuccessCallback cb) {
    childJob([](TaskManager& job) { job.addFguiPackage("Assets/Game/fgui/main/main"); }, std::move(cb));
}

void SceneSplash::enterPrivacyTip(SuccessCallback cb) {
    // No time limit applies here: the job stays at this step until the consent hook calls back.
    // Without a hook it passes immediately.
    if (hooks.consent) {
        hooks.consent(std::move(cb));
        return;
    }
    cb(true);
}

void SceneSplash::onEnter(const std::any&) {
    if (hooks.enter) hooks.enter();
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::WAIT_LOADING_CLOSE,
                                           [](const std::any&) { openFirstScreen(); });
}

// Leaving the scene is a second route to the first screen besides the loading-closed event, so the
// hook must tolerate being called twice.
void SceneSplash::onExit() { openFirstScreen(); }

void SceneSplash::openFirstScreen() {
    if (hooks.firstScreen) hooks.firstScreen();
}
