/*
 * Loads the main scene file as a job of a single weighted call, then hands entering and leaving to
 * the two static hooks, doing nothing where a hook is unset.
 */
#include "framework/core/SceneMain.h"

#include "framework/assets/ResLoader.h"
#include "framework/core/TaskManager.h"

std::shared_ptr<TaskManager> SceneMain::getTaskManager() {
    auto job = TaskManager::create();
    job->addCall([this](SuccessCallback done) { enterScene(std::move(done)); }, 1);
    return job;
}

void SceneMain::enterScene(SuccessCallback callback) {
    ResLoader::loadSceneAsync("Assets/Game/scene/SceneMain.unity", [callback] { callback(true); });
}

void SceneMain::onEnter(const std::any&) {
    if (enterHook) enterHook();
}

void SceneMain::onExit() {
    if (exitHook) exitHook();
}
