#pragma once
// One-off effects kept in the scene pool under their prefab path: a waiting copy is reused at once,
// otherwise one is loaded; after its time it goes back to the pool. The pool key of a path comes from
// the mode running (setKeyOf); until one is set it is the path itself.
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Object;
class SceneObject;
}  // namespace engine

class EffectPool {
  public:
    using KeyOf = std::function<std::string(const std::string& path)>;
    // The mode's pool key of an effect path; null restores the path itself.
    static void setKeyOf(KeyOf keyOf);
    static std::string keyOf(const std::string& path);
    // Hands a pooled copy of path to done within the call, or loads one under parent() and hands it
    // over when it arrives (null when nothing was made), unless owner died by then.
    static void take(const std::string& path, const engine::Object* owner,
                     std::function<engine::SceneObject*()> parent,
                     std::function<void(engine::SceneObject*)> done);
    // Puts obj back under path now (seconds <= 0) or after seconds, unless obj or the owner is gone.
    static void putBack(float seconds, const std::string& path, engine::SceneObject* obj,
                        const engine::Object* owner = nullptr);
    // A copy of path shown on its own (no parent, active) at pos with a uniform scale for seconds,
    // then back in the pool: the one-shot effects of the modes' managers.
    static void showAt(const std::string& path, float seconds, const glm::vec3& pos, float scale);
};
