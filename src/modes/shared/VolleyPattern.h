#pragma once
// The fan of a volley: turn, sideways offset and start delay of each bullet. forCount is the table of
// the normal hero and its followers; a mode with another table gives its own Fan to its guns.
// forSquad is the followers' table of the arena squad and the bonus stages (a wide row for 5);
// forSquadInLine is the same turns fired from one point (the bonus-stage hero).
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
    using Fan = std::vector<VolleyShot> (*)(int n);

    // The shots of a volley of n bullets; empty for n <= 0, n above 12 uses 12.
    static std::vector<VolleyShot> forCount(int n);
    static std::vector<VolleyShot> forSquad(int n);
    static std::vector<VolleyShot> forSquadInLine(int n);
};
