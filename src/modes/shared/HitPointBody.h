#pragma once
// The body of a target with hit points: a pile of segments that sinks as the hit points fall (0.14
// apart, the top item on the pile), a number showing them, and a short pulse of the turning item when
// it is hit. What a hit pays and when the target breaks belong to the mode's target.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

class HitPointBody {
  public:
    engine::WeakRef<engine::SceneObject> turnItem;
    engine::WeakRef<engine::SceneObject> topItem;
    std::vector<engine::WeakRef<engine::SceneObject>> bedItems;
    // The number display: a GameFont (digit mode), a text mesh or a CustomNumberScript on this object.
    engine::WeakRef<engine::SceneObject> numberScript;
    int initHp = 10;
    // At most this many segments stand above the base (below 0: no cap).
    int maxShownSegments = -1;
    float lastPlayHitScaleTime = -1;
    std::shared_ptr<engine::Tween> hurtScale;

    virtual ~HitPointBody() = default;

    int hp() const { return hp_; }
    // New hit points (not below 0); the pile and the number follow unless the body stood at 0.
    void setHp(int value);
    void refreshItem();
    void refreshText();
    // The turning item swells to 1.05 and back in 0.1 s, at most every 0.1 s of run time.
    void playHitPulse();

    // Shows value on the first number display at or below num (GameFont, text mesh or digit number).
    static void writeNumber(engine::SceneObject* num, int value);
    // Visible segments for hp of initHp spread over n segments.
    static int segmentsShown(int hp, int initHp, int n);

  protected:
    int hp_ = 0;
};
