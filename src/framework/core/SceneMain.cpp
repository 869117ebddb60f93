#include "framework/core/SceneMain.h"

#include "engine/core/Log.h"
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
    // PENDING(screens, normal): mgrSound::playMusicById("1", true) and
    // Director::openPanelByWait<PanelGame>().
    engine::Log::info("SceneMain: the game screen is not built yet");
}

void SceneMain::onExit() {
    // PENDING(normal): Director::closePanel<PanelGame>().
}
