#pragma once
// Priorities of background loads: 20 for models a run needs to go on, 10 for special-weapon
// bullets, 0 for obstacles, effects, materials and images.
class DownloadPriority {
  public:
    static constexpr int priN20 = -20;
    static constexpr int priN10 = -10;
    static constexpr int priN5 = -5;
    static constexpr int pri0 = 0;
    static constexpr int pri5 = 5;
    static constexpr int pri10 = 10;
    static constexpr int pri20 = 20;
};
