/*
 * Builds three UI effects as Node trees of boxes, cylinders, spheres and text, each under a root
 * named "effect". The builders share no state, so they can be called in any order. Larger z is
 * nearer the viewer, which keeps sparks and words in front of their flat backing. Each root also
 * carries a "particle" entry in extra, which Writer.cpp turns into a ParticleSystem component.
 */
#include "UiEffects.h"

#include <cmath>

#include "Models.h"

namespace stagegen {

Node uiLevelUpEffect(const std::string& col, const std::string& light) {
    Node root("effect");
    // Bars are centred half their thickness inside the edge: with h = 142 and t = 8 the top bar
    // sits at y = 67 and ends at 71.
    const float w = 212, h = 142, t = 8;
    // A frame just inside the button, and a light wash over it.
    root.add(Node("top").at(0, h / 2 - t / 2, 10).box(w, t, 4, col));
    root.add(Node("bottom").at(0, -h / 2 + t / 2, 10).box(w, t, 4, col));
    root.add(Node("left").at(-w / 2 + t / 2, 0, 10).box(t, h, 4, col));
    root.add(Node("right").at(w / 2 - t / 2, 0, 10).box(t, h, 4, col));
    root.add(Node("wash").at(0, 0, 0).box(w - 2 * t, h - 2 * t, 2, light));
    // An arrow rising at the right.
    Node arrow("arrow");
    arrow.at(82, 18, 20);
    arrow.add(Node("stem").at(0, -10, 0).box(10, 30, 6, col));
    arrow.add(Node("headL").at(-7, 8, 0).rotated(0, 0, -45).box(8, 24, 6, col));
    arrow.add(Node("headR").at(7, 8, 0).rotated(0, 0, 45).box(8, 24, 6, col));
    root.add(std::move(arrow));
    // Sparks along the frame.
    const float sparks[][2] = {{-90, 60}, {-40, 66}, {30, 62}, {96, -50}, {-98, -30}, {-20, -62}};
    int i = 0;
    for (const auto& s : sparks) {
        // Sizes cycle through 8, 11 and 14; i moves on only in the name below, after the size is
        // taken.
        float r = 8 + 3 * (i % 3);
        root.add(Node("spark" + std::to_string(i++)).at(s[0], s[1], 30).shape("sphere", r, r, r, "#FFFFFF"));
    }
    root.extra["particle"] = {{"playOnAwake", true}};
    return root;
}

Node uiWordEffect(const std::string& word, const std::string& band, const std::string& col) {
    Node root("effect");
    root.add(Node("band").at(0, 0, 0).box(576, 120, 4, band));
    root.add(Node("lineTop").at(0, 56, 6).box(576, 6, 4, col));
    root.add(Node("lineBottom").at(0, -56, 6).box(576, 6, 4, col));
    root.add(textNode("word", word, 72, col).at(0, 0, 40));
    root.extra["particle"] = {{"playOnAwake", true}};
    return root;
}

Node uiRecEffect(const std::string& col, const std::string& light) {
    Node root("effect");
    root.add(Node("disc").at(0, 0, 0).shape("cylinder", 1.5f, 0.02f, 1.5f, light).rotated(90, 0, 0));
    const int sparks = 12;
    for (int i = 0; i < sparks; ++i) {
        // The float factor comes first, so this is no integer division: i = 3 gives a quarter
        // turn.
        float a = 6.2831853f * i / sparks;
        float r = 0.1f + 0.04f * (i % 3);
        root.add(Node("spark" + std::to_string(i))
                     .at(0.74f * std::cos(a), 0.74f * std::sin(a), 0.3f)
                     .shape("sphere", r, r, r, i % 2 ? "#FFFFFF" : col));
    }
    root.extra["particle"] = {{"playOnAwake", true}};
    return root;
}

}  // namespace stagegen
