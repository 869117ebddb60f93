#pragma once
// A sliding zone cursor: stop() tells which of five zones it stopped in.
#include "engine/tween/Tween.h"
#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Image;
}

class CustomRaidBar : public CustomComponent {
  public:
    static constexpr float zones[5] = {55, 125, 195, 265, 335};

    std::string getSourceName() override { return "ui://main/CustomRaidBar"; }
    void getExportNodeNames() override;
    void onCreate() override;
    int stop();
    bool isStoped() const { return !tween || !tween->isActive(); }

    engine::ui::Image* spriteCuser = nullptr;
    engine::TweenPtr tween;
};
