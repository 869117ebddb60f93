#pragma once
// Builds scene objects from templates (JSON object trees, see docs/architecture.md) and deep-copies live
// objects. References inside a template point into the new copy; asset keys go through AssetResolver.
// Components awake only after every object and field of the copy is in place, in hierarchy order.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class TemplateAsset;

class Prefab {
  public:
    using Json = nlohmann::ordered_json;

    // The copy's root sits under parent (top level when null) with the template's local transform.
    // Returns null (and logs) when the template is not an object; bad fields and unknown classes are
    // logged, listed in problems when given, and skipped.
    static SceneObject* instantiate(const Json& tmpl, SceneObject* parent = nullptr,
                                    std::vector<std::string>* problems = nullptr);
    static SceneObject* instantiateAsset(const TemplateAsset& asset, SceneObject* parent = nullptr);
    // Placed at a world position and rotation.
    static SceneObject* instantiate(const Json& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                    SceneObject* parent = nullptr);

    // Deep copy of a live object and its subtree (registered component classes only; others are logged
    // and left out). References into the copied subtree point into the copy; others stay.
    static SceneObject* clone(const SceneObject& source, SceneObject* parent = nullptr);
};

}  // namespace engine
