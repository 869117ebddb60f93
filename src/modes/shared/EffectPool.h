#pragma once
// One-off effects kept in the scene pool under one key per prefab path (keyOf, the same in every
// mode): a waiting copy is reused at once, otherwise one is loaded; after its time it goes back.
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Object;
class SceneObject;
}  // namespace engine

class EffectPool {
  public:
    // The pool key of an effect path.
    static std::string keyOf(const std::string& path);
    // Hands a pooled copy of path to done within the call, or loads one under parent() and hands it
    // over when it arrives (null when nothing was made), unless owner died by then.
    static void take(const std::string& path, const engine::Object* owner,
                     std::function<engine::SceneObject*()> parent,
                     std::function<void(engine::SceneObject*)> done);
    // Puts obj back under path now (seconds <= 0) or after seconds, unless obj or the owner is gone.
    static void putBack(float seconds, const std::string& path, engine::SceneObject* obj,
                        const engine::Object* owner = nullptr);

    // Where a taken copy stands under its holder.
    struct Spot {
        glm::vec3 at{0.f};
        bool local = false;      // at is a position under the holder, otherwise in the world
        bool keepWorld = false;  // the copy keeps its world rotation and scale as it goes under the holder
        float scale = 0;         // a uniform local scale; 0 keeps the copy's own
    };
    // Take, parent, place: a copy of path goes under holder(), at spot, active, and then to placed,
    // which sees to its return. A copy that comes when the holder is gone goes straight back.
    static void place(const std::string& path, const engine::Object* owner,
                      std::function<engine::SceneObject*()> holder, const Spot& spot,
                      std::function<void(engine::SceneObject*)> placed);
    // place, and the copy goes back after seconds unless owner is gone by then.
    static void show(const std::string& path, const engine::Object* owner,
                     std::function<engine::SceneObject*()> holder, const Spot& spot, float seconds);
    // A copy of path shown on its own (no parent, active) at pos with a uniform scale for seconds,
    // then back in the pool: the one-shot effects of the modes' managers.
    static void showAt(const std::string& path, float seconds, const glm::vec3& pos, float scale);
};
