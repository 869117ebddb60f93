#pragma once
// The seven UI layers, drawn from 0 (lowest) up.
struct PANEL_LAYER {
    static constexpr int BOTTOM = 0;
    static constexpr int UI = 1;
    static constexpr int UI_TOP = 2;
    static constexpr int FUNCTION = 3;
    static constexpr int SCENE3D = 4;
    static constexpr int TOP = 5;
    static constexpr int NET_RECONECT = 6;
    static constexpr int COUNT = 7;
};
