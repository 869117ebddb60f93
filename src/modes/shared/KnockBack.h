#pragma once
// A hero's knock-back: 0.3 s after the hit it jumps 3 back along its local z (power 0.5, three hops in
// 1 s); 0.5 s after the jump starts, atEnd runs (the mode's loss). Every mode's hero and follower that
// can be knocked back plays this one sequence.
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

namespace KnockBack {

// The running sequence, bound to obj; atEnd runs only while obj stands.
std::shared_ptr<engine::Tween> play(engine::SceneObject* obj, std::function<void()> atEnd);

}  // namespace KnockBack
