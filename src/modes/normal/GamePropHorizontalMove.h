#pragma once
// Carries its object side to side across the road (local x between -1.28 and 1.28 at 1.5 units/s).
#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class GamePropHorizontalMove : public engine::Component {
  public:
    bool bOpenMove = false;
    bool bBeginLeft = true;

    static constexpr float kMinX = -1.28f;
    static constexpr float kMaxX = 1.28f;
    static constexpr float kSpeed = 1.5f;

    void start() override;
    void onDestroy() override;

  private:
    std::shared_ptr<engine::Tween> seq_;
    std::shared_ptr<engine::Tween> seq1_;
};
