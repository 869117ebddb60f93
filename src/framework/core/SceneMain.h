#pragma once
// A second scene that nothing runs: loads the scene file "SceneMain" and opens the game screen.
#include <functional>

#include "framework/core/SceneBase.h"
#include "framework/core/SuccessCallback.h"

class SceneMain : public SceneBase {
  public:
    std::shared_ptr<TaskManager> getTaskManager() override;
    void enterScene(SuccessCallback callback);
    void onEnter(const std::any& param) override;
    void onExit() override;

    // Set by the composition root: the music and the game screen on entering, closing it on leaving.
    static inline std::function<void()> enterHook;
    static inline std::function<void()> exitHook;
};
