#pragma once
// Small helpers every run's scene objects use: event payloads, run-time throttles, copies of scene
// objects and animation states.
#include <any>
#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

class RunUtil {
  public:
    // A text payload ("" when it is none); ints are accepted too.
    static std::string textPayload(const std::any& data);
    // An "ITEM_CHANGE" payload (event, pointer to one, or the item id as text) names itemId.
    static bool isItemChange(const std::any& data, const std::string& itemId);
    static bool parseInt(const std::string& text, int& out);

    // Run time in seconds (the scaled game clock).
    static float now();
    // True when more than `interval` seconds of run time passed since `last`, which then becomes now.
    static bool throttle(float& last, float interval);

    // A copy of obj and its subtree under parent (internal references remapped by the game's cloner).
    static engine::SceneObject* cloneObject(engine::SceneObject* obj, engine::SceneObject* parent);
    static void setCloner(
        std::function<engine::SceneObject*(engine::SceneObject*, engine::SceneObject*)> cloner);

    // Plays a state of the first animator at or below obj (layer 0); false when it has none.
    static bool playAnim(engine::SceneObject* obj, const std::string& state, float fade = -1);
    // The scene's main light ("Directional Light") casts shadows.
    static bool mainLightCastsShadows();
    // Every collider below root that would report to root's body gets a kinematic body of its own, so
    // its contacts never count as root's.
    static void giveChildCollidersOwnBodies(engine::SceneObject* root);
    // Keeps obj at z = 0 in its parent's frame.
    static void snapLocalZ(engine::SceneObject* obj);
};
