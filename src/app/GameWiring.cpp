#include "app/GameWiring.h"

#include "engine/prefab/ComponentRegistry.h"
#include "modes/normal/NormalComponents.h"
#include "modes/shared/RunFeedback.h"
#include "ui/common/mgrAlert.h"
#include "ui/common/mgrSound.h"

void GameWiring::connect() {
    engine::registerEngineComponents();
    registerNormalComponents();
    RunFeedback::Handlers h;
    h.playSound = [](const std::string& id) { mgrSound::playSoundById(id); };
    h.alertText = [](const std::string& text) { mgrAlert::alertText(text); };
    h.alertDialog = [](const std::string& text, std::function<void()> onYes) {
        mgrAlert::alertDialog(text, std::move(onYes));
    };
    RunFeedback::setHandlers(std::move(h));
}
