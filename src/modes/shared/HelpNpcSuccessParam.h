#pragma once
// Payload of "MSG_HELP_NPC_SUCCESSED": a freed captive.
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

struct HelpNpcSuccessParam {
    int npcId = 0;
    engine::WeakRef<engine::SceneObject> npcObject;   // the captive's model
    engine::WeakRef<engine::SceneObject> propObject;  // the captive prop's object
};
