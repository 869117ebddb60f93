#pragma once
// Whether a stage may start a run: its table rows were not refused at load and the copy of its
// template holds something to run on. A refused stage is logged with what refused it, the player is
// told, and "GAME_REFUSED" (the reason) goes out; the screen that asked goes back to a menu.
#include <string>

namespace engine {
class SceneObject;
}

class StageContent {
  public:
    static constexpr const char* GAME_REFUSED = "GAME_REFUSED";
    static constexpr const char* kRefusedText = "关卡内容有误，暂时无法进入";

    // Why the copy `root` of template `key` cannot carry a run, or "": a missing copy, or one without
    // children.
    static std::string templateFault(const engine::SceneObject* root, const std::string& key);
    // Why a route below `routeRoot` (the carrier's posNodeRoot) cannot be walked, or "": none, or no
    // points.
    static std::string routeFault(engine::SceneObject* routeRoot, const std::string& key);
    // The error line "<who>: <why>; the stage is refused", the toast and the event.
    static void refuse(const std::string& who, const std::string& why);
};
