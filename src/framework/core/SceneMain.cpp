#include "framework/core/SceneMain.h"

#include "framework/assets/ResLoader.h"
#include "framework/core/Director.h"
#include "framework/core/TaskManager.h"
#include "modes/normal/PanelGame.h"
#include "ui/common/mgrSound.h"

std::shared_ptr<TaskManager> SceneMain::getTaskManager() {
    auto job = TaskManager::create();
    job->addCall([this](SuccessCallback done) { enterScene(std::move(done)); }, 1);
    return job;
}

void SceneMain::enterScene(SuccessCallback callback) {
    ResLoader::loadSceneAsync("Assets/Game/scene/SceneMain.unity", [callback] { callback(true); });
}

void SceneMain::onEnter(const std::any&) {
    mgrSound::playMusicById("1", true);
    Director::openPanelByWait<PanelGame>();
}

void SceneMain::onExit() { Director::closePanel<PanelGame>(); }
