/*
 * Applies the remote name switch to an NPC's label when the component starts.
 */
#include "modes/normal/NpcItemNameController.h"

#include "engine/scene/SceneObject.h"
#include "framework/data/rixa_db.h"

void NpcItemNameController::start() {
    engine::SceneObject* name = nameObject.get();
    if (!name) return;
    bool show = db::rixa_db::b_show_npc_name == 1;
    name->setActive(show);
    // The sprite has its own active flag, so it is set along with its parent.
    if (engine::SceneObject* sprite = name->findDescendant("nameSprite")) sprite->setActive(show);
}
