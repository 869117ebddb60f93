#pragma once
// A pooled fly-in icon (an image loader in a 1 x 1 component) with burst-and-jump flights. Owners take
// one from the pool ("IconAnim" or "IconEquipAnim"), put it on the UI_TOP layer, fly it and give it
// back in the flight's callback; the flights themselves neither detach nor pool the icon.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/ui/Component.h"
#include "engine/ui/Loader.h"

class IconAnim : public engine::ui::Component {
  public:
    using EmptyCallback = std::function<void()>;
    static constexpr const char* POOL_KEY = "IconAnim";
    static constexpr const char* POOL_KEY_EQUIP = "IconEquipAnim";

    IconAnim();

    // An icon from the pool under key (a new one when the stack is empty), and back.
    static std::unique_ptr<IconAnim> take(const std::string& key = POOL_KEY);
    static void putBack(std::unique_ptr<IconAnim> icon, const std::string& key = POOL_KEY);
    // Detaches the icon from its parent and pools it.
    static void detachAndPool(IconAnim* icon, const std::string& key = POOL_KEY);

    void setUrl(const std::string& url);
    void loadFromAA(const std::string& res);
    void bezierTo(float time, glm::vec3 from, glm::vec3 to, float radiusRate, EmptyCallback callback);
    void burstOutAndJumpTo(float time, glm::vec2 fromPos, glm::vec2 toPos, float scale,
                           EmptyCallback onFinish);
    void burstOutAndJumpTo1(float delayTime, float time, glm::vec2 fromPos, glm::vec2 toPos, float scale,
                            EmptyCallback onFinish);
    void burstOutAndJumpTo2(float delayTime, float time, glm::vec2 fromPos, glm::vec2 toPos, float scale,
                            EmptyCallback onFinish);

    engine::ui::Loader* loader = nullptr;
};
