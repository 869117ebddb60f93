#pragma once
// UI design size and the tallest height used for edge anchoring.
struct GConst {
    static constexpr float designWidth = 576;
    static constexpr float designHeight = 1024;
    static constexpr float maxUiHeight = 1152;
};
