/*
 * Builds a single effect tree from primitive shapes laid out in the xy plane, layered by small
 * steps in z.
 */
#include "ChallengeScreenEffects.h"

#include <cmath>

namespace stagegen {

Node uiHuafuEffect() {
    Node root("effect");
    const char* gold = "#FFD166";
    root.add(Node("glow").at(0, 0, 0).shape("cylinder", 3.0f, 0.02f, 3.0f, "#FFD16650").rotated(90, 0, 0));
    const int ringParts = 24;
    for (int i = 0; i < ringParts; ++i) {
        float a = 6.2831853f * i / ringParts;
        float deg = a * 57.29578f;
        // The parts stand 15 degrees apart and turn with their angle, so the long side follows the
        // circle.
        root.add(Node("ring" + std::to_string(i))
                     .at(1.35f * std::cos(a), 1.35f * std::sin(a), 0.1f)
                     .rotated(0, 0, deg)
                     .box(0.08f, 0.38f, 0.04f, gold));
    }
    // A bar reaches out both ways from the centre, so four make eight points.
    for (int i = 0; i < 4; ++i)
        root.add(Node("ray" + std::to_string(i)).at(0, 0, 0.2f).rotated(0, 0, 45.0f * i).box(0.06f, 2.4f, 0.04f, "#FFF3C4"));
    for (int i = 0; i < 8; ++i) {
        // The 0.39 offset is about half a step of 45 degrees, which puts the sparks between the
        // rays.
        float a = 6.2831853f * i / 8 + 0.39f;
        root.add(Node("spark" + std::to_string(i))
                     .at(0.9f * std::cos(a), 0.9f * std::sin(a), 0.3f)
                     .shape("sphere", 0.12f, 0.12f, 0.12f, i % 2 ? "#FFFFFF" : gold));
    }
    root.add(Node("core").at(0, 0, 0.3f).shape("sphere", 0.3f, 0.3f, 0.3f, "#FFF3C4"));
    root.extra["particle"] = {{"playOnAwake", true}};
    return root;
}

}  // namespace stagegen
