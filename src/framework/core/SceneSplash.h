#pragma once
// The splash scene: one loading job of 14 weighted steps (UI packages, the SDK's go-ahead, the save
// record, the tables, every manager, the main UI package, the privacy prompt), then the first screen.
#include <any>
#include <functional>
#include <memory>

#include "framework/core/SceneBase.h"
#include "framework/core/SuccessCallback.h"

class TaskManager;

class SceneSplash : public SceneBase {
  public:
    std::shared_ptr<TaskManager> getTaskManager() override;
    void onEnter(const std::any& param) override;
    void onExit() override;

    void initNative(SuccessCallback cb);
    void initGameRes1(SuccessCallback cb);
    void initFileRecord(SuccessCallback cb);
    void initGameRes2(SuccessCallback cb);
    void initGameCfg(SuccessCallback cb);
    void initGameRes3(SuccessCallback cb);
    void initBaseModule(SuccessCallback cb);
    void initGameRes5(SuccessCallback cb);
    void initManager(SuccessCallback cb);
    void initGameRes6(SuccessCallback cb);
    void initGameRes(SuccessCallback cb);
    void enterPrivacyTip(SuccessCallback cb);

    // Opens the first screen by the remote switch b_enter_challenge.
    static void openFirstScreen();

    // Bounds of the SDK waits (seconds of real time); each gives up with a logged line.
    static constexpr float kAllowStartWaitLimit = 10.0f;
    static constexpr float kChannelInfoWaitLimit = 5.0f;

    std::shared_ptr<TaskManager> curTask;

  private:
    // A job whose progress moves the splash job within the current step.
    void childJob(const std::function<void(TaskManager&)>& fill, SuccessCallback cb);
    void emptyChildJob(SuccessCallback cb);
};
