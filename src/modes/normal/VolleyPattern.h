#pragma once
// The fan tables of a normal-mode volley: turn, sideways offset and start delay of each bullet.
// Shared by the hero and its followers (and by the modes modelled on them).
#include <vector>

struct VolleyShot {
    float yaw = 0;      // degrees about the up axis
    float xOffset = 0;  // world units, in the carrier's frame
    bool delayed = false;
};

class VolleyPattern {
  public:
    static constexpr int kMaxBullets = 12;
    static constexpr float kDelaySeconds = 0.04f;

    // The shots of a volley of n bullets; empty for n <= 0, n above 12 uses 12.
    static std::vector<VolleyShot> forCount(int n);
};
