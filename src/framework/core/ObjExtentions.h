#pragma once
// Anchoring of UI nodes to the screen edges (from their captured design position), UI and scene
// object helpers, and small array/list/map helpers.
#include <algorithm>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Node.h"

class ObjExtentions {
  public:
    static constexpr float DESIGN_WIDTH = 576;
    static constexpr float DESIGN_HEIGHT = 1024;
    static constexpr float MAX_ANCHOR_HEIGHT = 1152;

    static float uiOffsetX();
    static float uiOffsetY();

    static void initOriginPos(engine::ui::Node* node);
    static void WidgetLeftTop(engine::ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetRightTop(engine::ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetLeftBottom(engine::ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetRightBottom(engine::ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetLeft(engine::ui::Node* node) { WidgetLeftTop(node, false, true); }
    static void WidgetRight(engine::ui::Node* node) { WidgetRightTop(node, false, true); }
    static void WidgetTop(engine::ui::Node* node) { WidgetLeftTop(node, true, false); }
    static void WidgetBottom(engine::ui::Node* node) { WidgetLeftBottom(node, true, false); }

    // The node's (0, 0) in root coordinates.
    static glm::vec2 GetGlobalPosition(const engine::ui::Node* node);
    // The scene object behind a UI node (a graph hosting a 3D object) or a component; null otherwise.
    static engine::SceneObject* GetTransform(const engine::ui::Node* node);
    static engine::SceneObject* GetTransform(const engine::Component* component);
    // Takes the node out of its parent without disposing it; the caller owns it then.
    static std::unique_ptr<engine::ui::Node> RemoveSelf(engine::ui::Node* node);
    // Loads the texture asset at url into the loader; nothing for an empty url or a loader disposed
    // before the texture arrives.
    static void loadFromAA(engine::ui::Loader* loader, const std::string& url);

    static void DestorySelfImm(engine::SceneObject* obj);
    static void DestorySelf(engine::SceneObject* obj);
    // First descendant with that name, depth-first in hierarchy order (the object itself excluded).
    static engine::SceneObject* FindChild(engine::SceneObject* obj, std::string_view name);

    template <typename T>
    static bool Contains(const std::vector<T>& arr, const T& item) {
        return std::find(arr.begin(), arr.end(), item) != arr.end();
    }
    template <typename T>
    static int IndexOf(const std::vector<T>& arr, const T& item) {
        auto it = std::find(arr.begin(), arr.end(), item);
        return it == arr.end() ? -1 : static_cast<int>(it - arr.begin());
    }
    template <typename T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return list;
    }
    template <typename Map>
    static auto GetKeys(const Map& map) {
        std::vector<typename Map::key_type> out;
        for (const auto& kv : map) out.push_back(kv.first);
        return out;
    }
    template <typename Map>
    static auto GetValues(const Map& map) {
        std::vector<typename Map::mapped_type> out;
        for (const auto& kv : map) out.push_back(kv.second);
        return out;
    }

  private:
    static void place(engine::ui::Node* node, float dx, float dy, bool bDisableH, bool bDisableV);
};
