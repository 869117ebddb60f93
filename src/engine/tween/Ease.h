#pragma once
// Easing curves: map a linear progress in [0, 1] to an eased one.
namespace engine {

enum class Ease {
    Unset,  // the default ease: OutQuad
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    OutQuart,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

float evaluateEase(Ease ease, float t);

}  // namespace engine
