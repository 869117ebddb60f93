#pragma once
// The floating damage number over a hit target: a pooled copy (pool "hurtNum") placed near the target
// under its parent, showing the damage; it rises in 0.2 s, waits 0.3 s and goes back to the pool.
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Object;
class SceneObject;
}  // namespace engine

class HurtNumber {
  public:
    static constexpr const char* kPoolKey = "hurtNum";
    static constexpr const char* kPrefab = "Assets/Game/res/prefab/challengeStage/CustomHurtedNumber.prefab";

    // A number for damage at (x + random -1..1, y + 0 or 1, z + 1.5) of `at`, rising to y + random 2..3.
    // Loaded when the pool has none; a copy that arrives after `owner` died is pooled unused.
    static void show(engine::SceneObject* parent, const glm::vec3& at, int damage, const engine::Object* owner,
                     const std::string& prefab = kPrefab);
};
