#pragma once
// What a game screen does around swapping its stage template: the start scene's camera off, the
// stage's tweens stopped and the stage destroyed at once, a bullet family's pools 0..99 emptied, and
// the variant set fetched so that it is at hand (our renderer compiles nothing ahead).
#include <string>

#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

class RunStageHost {
  public:
    static void hideStartCamera();
    // Destroys the stage ref names (if any) and forgets it.
    static void destroy(engine::WeakRef<engine::SceneObject>& stage);
    // The plain and super pools of the family for bullet ids 0..99.
    static void clearBulletPools(const std::string& family);
    // Nothing for an empty path.
    static void warmVariant(const std::string& path);
};
