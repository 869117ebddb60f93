#pragma once
// Rules of a normal run shared by the hero, its followers and the props: table look-ups with their
// clamps and stage variants. Payloads, throttles, copies and animations are in RunUtil.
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

    static bool mainLightCastsShadows();
    static engine::SceneObject* cameraObject(engine::Camera* cam);
    // The hero of the scene: the object named "player".
    static engine::SceneObject* findPlayerObject();
};
