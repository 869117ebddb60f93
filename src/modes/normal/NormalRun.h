#pragma once
// Rules of a normal run shared by the hero, its followers and the props: table look-ups with their
// clamps, payload reading, animation states, stage variants.
#include <any>
#include <functional>
#include <string>

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

class NormalRun {
  public:
    static constexpr const char* FORWARD_MOVE_STAGE_CHANGED = "FORWARD_MOVE_STAGE_CHANGED";

    // Amount of an item in the item store (its starting amount when there is no store).
    static int itemAmount(const std::string& itemId);
    static void setCloner(
        std::function<engine::SceneObject*(engine::SceneObject*, engine::SceneObject*)> cloner);

    // bullet_power_db at the amount of item "10" (0 without a row).
    static int basePower();
    // baseRate at item "11" times rate at the rate level, both clamped to their tables.
    static float shootInterval(int rateLevel);
    static float shootRange(int rangeLevel);
    // Trail index for a power gain over the base power (gun_db of the stage).
    static int dandaoIdx(int gain);
    // The stage plays its stage_b_db variant (remote switches).
    static bool isStageB(const std::string& stageId);
    // An "ITEM_CHANGE" of the power level (item "10"); the event, or its item id as text.
    static bool isPowerItemChange(const std::any& data);
    // An "ITEM_CHANGE" of the given item.
    static bool isItemChange(const std::any& data, const std::string& itemId);

    // A text payload ("" when it is none); ints are accepted too.
    static std::string textPayload(const std::any& data);
    static bool parseInt(const std::string& text, int& out);

    // Plays a state of the first animator at or below obj (layer 0); false when it has none.
    static bool playAnim(engine::SceneObject* obj, const std::string& state, float fade = -1);
    static bool mainLightCastsShadows();
    // A copy of obj and its subtree under parent (internal references remapped).
    static engine::SceneObject* cloneObject(engine::SceneObject* obj, engine::SceneObject* parent);
    static engine::SceneObject* cameraObject(engine::Camera* cam);
    // The hero of the scene: the object named "player".
    static engine::SceneObject* findPlayerObject();
    static float now();
    // True when more than `interval` seconds of run time passed since `last`, which then becomes now.
    static bool throttle(float& last, float interval);
};
