#pragma once
// The splash scene: one loading job of 14 weighted steps (UI packages, the SDK's go-ahead, the save
// record, the tables, every manager, the main UI package, the privacy prompt), then the first screen.
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/SceneBase.h"
#include "framework/core/SuccessCallback.h"

class TaskManager;
namespace engine {
class SceneObject;
}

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

    // Opens the first screen (once; the hook decides which, by the remote switch b_enter_challenge).
    static void openFirstScreen();

    // What the composition root fills in; each runs at its fixed place in the job.
    struct Hooks {
        // The managers in their order, each added to the root object by its step of initManager.
        struct Manager {
            const char* name;
            std::function<void(engine::SceneObject& root)> add;
        };
        std::vector<Manager> managers;
        // The consent step (the privacy prompt); it calls its callback once the player has answered.
        std::function<void(SuccessCallback)> consent;
        // onEnter's set-up of the screens (click sound, tips, downloads, music), in that order.
        std::function<void()> enter;
        // Opens the first screen unless it is open already.
        std::function<void()> firstScreen;
    };
    static inline Hooks hooks;

    // Bounds of the SDK waits (seconds of real time); each gives up with a logged line.
    static constexpr float kAllowStartWaitLimit = 10.0f;
    static constexpr float kChannelInfoWaitLimit = 5.0f;

    std::shared_ptr<TaskManager> curTask;

  private:
    // A job whose progress moves the splash job within the current step.
    void childJob(const std::function<void(TaskManager&)>& fill, SuccessCallback cb);
    void emptyChildJob(SuccessCallback cb);
};
