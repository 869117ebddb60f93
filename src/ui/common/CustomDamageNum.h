/*
 * Each instance is one number with its own text and sequence, while the static members form the
 * set that all instances share.
 */
#pragma once
// Floating damage numbers on the TOP layer: at most 20, reused oldest first.
#include <deque>
#include <glm/vec3.hpp>

#include "engine/tween/Sequence.h"
#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Text;
}

class CustomDamageNum : public CustomComponent {
  public:
    static constexpr float offset_y = -88;
    static constexpr int max_size = 20;
    static constexpr float start_y = -150;
    static constexpr float delta_y = -70;
    // Weak, as the layer owns the holder and the holder owns the numbers.
    static inline engine::WeakRef<engine::ui::Component> centerNode;
    // Ordered by last start, oldest in front.
    static inline std::deque<engine::WeakRef<CustomDamageNum>> itemList;

    static void init();
    static void playItem(const std::string& text, glm::vec3 worldPos);
    static void reset();

    std::string getSourceName() override { return "ui://main/CustomDamageNum"; }
    void getExportNodeNames() override;
    void onCreate() override;
    void play();
    void setText(const std::string& text);
    void onActionFinish();
    bool isDone() const { return isDone_; }

    engine::ui::Text* textDamage = nullptr;
    engine::SequencePtr normalTween;

  private:
    // True when nothing is playing: play() clears it and onActionFinish() sets it.
    bool isDone_ = true;
};
