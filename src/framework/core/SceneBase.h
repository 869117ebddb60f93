#pragma once
// A scene the Director runs behind a loading panel: its loading job, then onEnter.
#include <any>
#include <memory>

class TaskManager;

class SceneBase {
  public:
    virtual ~SceneBase() = default;
    // The scene's loading job, or null when it has nothing to load.
    virtual std::shared_ptr<TaskManager> getTaskManager() { return nullptr; }
    virtual void onEnter(const std::any& param) = 0;
    virtual void onExit() = 0;
};
