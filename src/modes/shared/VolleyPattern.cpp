/*
 * Turns a bullet count into a list of shots by table lookup. forCount holds the tables, forSquad
 * swaps in its own row for 5 and passes other counts on, and forSquadInLine takes forSquad's list
 * and flattens the offsets.
 */
#include "modes/shared/VolleyPattern.h"

#include <algorithm>

std::vector<VolleyShot> VolleyPattern::forCount(int n) {
    std::vector<VolleyShot> shots;
    if (n <= 0) return shots;
    // Keeps the index inside the 12-entry tables below: a request for 20 bullets gives 12 shots.
    n = std::min(n, kMaxBullets);
    switch (n) {
        case 1:
            return {{0, 0, false}};
        case 2:
            return {{0, 0.2f, false}, {0, -0.2f, false}};
        case 3:
            return {{-5, 0.2f, true}, {0, 0, false}, {5, -0.2f, true}};
        case 4:
            return {{-3, 0.2f, true}, {3, 0.2f, false}, {-3, -0.2f, false}, {3, -0.2f, true}};
        default:
            break;
    }
    static const float yaw[kMaxBullets] = {-3, 3, -3, 3, -3, 3, -3, 3, -3, 3, -3, 3};
    static const float off[kMaxBullets] = {0.2f,  0.2f,  -0.2f, -0.2f, 0.2f,  0.2f,
                                           -0.2f, -0.2f, 0.2f,  0.2f,  -0.2f, -0.2f};
    static const bool delay[kMaxBullets] = {true, false, true, false, true,  false,
                                            true, false, true, false, false, true};
    // Counts 5 to 12 take the first n columns, so the fifth shot is yaw -3, offset 0.2, delayed.
    for (int i = 0; i < n; ++i) shots.push_back({yaw[i], off[i], delay[i]});
    return shots;
}

std::vector<VolleyShot> VolleyPattern::forSquad(int n) {
    if (n == 5) return {{-12, 0.2f, true}, {6, 0.2f, false}, {0, 0, false}, {-6, -0.2f, false}, {12, -0.2f, true}};
    return forCount(n);
}

std::vector<VolleyShot> VolleyPattern::forSquadInLine(int n) {
    std::vector<VolleyShot> shots = forSquad(n);
    for (VolleyShot& s : shots) s.xOffset = 0;
    return shots;
}
