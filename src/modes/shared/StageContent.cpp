/*
 * Two checks return a reason text, empty when they find no fault, and refuse() takes such a reason
 * and reports it to the log, the player and the event's listeners.
 */
#include "modes/shared/StageContent.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"
#include "modes/shared/RouteRail.h"
#include "modes/shared/RunFeedback.h"

std::string StageContent::templateFault(const engine::SceneObject* root, const std::string& key) {
    if (!root) return "the stage template " + key + " made nothing";
    if (root->childCount() == 0) return "the stage template " + key + " has no children";
    return "";
}

std::string StageContent::routeFault(engine::SceneObject* routeRoot, const std::string& key) {
    if (!routeRoot) return "the stage template " + key + " has no route";
    // A local rail gathers the points through appendRoute(), so a root that exists but yields no
    // points is caught too.
    RouteRail rail;
    rail.appendRoute(routeRoot);
    if (rail.routNodes.empty()) return "the stage template " + key + " has no route points";
    return "";
}

void StageContent::refuse(const std::string& who, const std::string& why) {
    engine::Log::error(who + ": " + why + "; the stage is refused");
    RunFeedback::alertText(kRefusedText);
    KVEventDispatcher::DispatchEvent(GAME_REFUSED, why);
}
