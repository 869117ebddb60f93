#pragma once
// A pooled "+n" pop-up label: grows in, rises to y 0, then goes back to the pool under "number".
#include "engine/tween/Sequence.h"
#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Text;
}

class CustomScoreBar : public CustomComponent {
  public:
    static constexpr const char* POOL_KEY = "number";
    static inline int scoreCount = 0;

    std::string getSourceName() override { return "ui://main/CustomScoreBar"; }
    void getExportNodeNames() override;
    void onCreate() override;

    void play(float x, float y, float v);
    void onTweenComplate();

    // A label from the pool, or a new one from the "main" package; null when neither works.
    static std::unique_ptr<CustomScoreBar> take();

    engine::ui::Text* score = nullptr;
    engine::SequencePtr tween;
    bool isPlaying = false;
    float startX = 0;
    float startY = 0;
};
