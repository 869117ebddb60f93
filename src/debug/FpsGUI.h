#pragma once
// The frame-rate overlay: counts frames, measures every half second of game time, and shows
// "FPS:<value>" in red below a 100 px gap in the immediate-mode GUI pass.
#include "engine/scene/Component.h"

class FpsGUI : public engine::Component {
  public:
    static constexpr double kInterval = 0.5;
    static inline int value = 0;  // the last measured frame rate, shared by every overlay

    FpsGUI();
    ~FpsGUI() override;
    void update() override;
    // The drawing step of the immediate-mode pass.
    void onGUI();

    int offsetSpace = 100;
    float _loop = 0;
    float _time = 0;

  private:
    int drawer_ = 0;
};
