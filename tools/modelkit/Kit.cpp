/*
 * Builds trees of Node objects from boxes, cylinders, spheres, capsules, text and particle
 * emitters, and writes limb animation as JSON. A builder makes a named root, places its parts
 * relative to it and hands the tree back by value, so nothing is shared between calls. The figure
 * builder draws on the limb, weapon, shadow and clip functions; clips find limbs by name paths
 * such as "pose/armR", so a renamed or moved part must be changed in both places. Effects combine
 * particle settings, emitters and text labels in the same way.
 */
#include "modelkit/Kit.h"

#include <algorithm>
#include <cmath>

namespace modelkit {

namespace {

using Keys = std::vector<std::pair<float, float>>;

// Each key becomes a [time, degrees] pair, where time is a fraction of the state's length:
// swing(35, -35) gives [[0, 35], [0.5, -35], [1, 35]].
json track(const std::string& bone, Vec axis, const Keys& keys) {
    json k = json::array();
    for (auto& [t, deg] : keys) k.push_back({t, deg});
    return json{{"bone", bone}, {"axis", {axis.x, axis.y, axis.z}}, {"keys", k}};
}

constexpr Vec kX{1, 0, 0};

// A swing between a and b and back over the state's length.
Keys swing(float a, float b) { return {{0, a}, {0.5f, b}, {1, a}}; }
// One key is enough for a joint that stays bent at the same angle.
Keys hold(float a) { return {{0, a}}; }
// Ends at a different angle than it starts, so a looping state would jump at the seam; clip uses
// it in states that set loop to false.
Keys go(float a, float b) { return {{0, a}, {1, b}}; }

// Colour with its alpha replaced (two hex digits).
std::string withAlpha(const std::string& col, const char* alpha) {
    // Keeps "#RRGGBB" and drops an alpha that is already there, so "#3A86FFB0" with "40" gives
    // "#3A86FF40". A shorter string is kept whole and gets the digits appended.
    return (col.size() >= 7 ? col.substr(0, 7) : col) + alpha;
}

// The arguments are positional and mostly numbers, so a swap compiles silently. Note that burst
// comes before rate here, while the JSON lists the rate first. One-off puffs pass a burst count
// with rate 0; steady emitters pass a rate and may have no burst.
json particles(float duration, bool loop, int burst, float rate, float life, float speed, float size,
               float endSize, const std::string& c0, const std::string& c1, float gravity, float cone,
               int maxParticles) {
    return json{{"duration", duration},     {"loop", loop},         {"playOnAwake", true},
                {"emissionRate", rate},     {"burstCount", burst},  {"startLifetime", life},
                {"startSpeed", speed},      {"startSize", size},    {"endSize", endSize},
                {"startColor", c0},         {"endColor", c1},       {"gravityModifier", gravity},
                {"coneAngle", cone},        {"maxParticles", maxParticles}};
}

Node emitter(const std::string& name, json fields, bool up = true) {
    Node n(name);
    // Emitters shoot along their forward axis: turned to point up.
    if (up) n.rotated(-90, 0, 0);
    n.comp("ParticleSystem", std::move(fields));
    return n;
}

// The pivot sits at the joint and the mesh hangs half its length below it, so turning the pivot
// swings the limb about its top end. A leg with its pivot at 0.82 and length 0.82 reaches exactly
// down to the ground.
Node limb(const std::string& name, float x, float y, float w, float len, float d, const std::string& col) {
    Node pivot(name);
    pivot.at(x, y, 0);
    pivot.add(Node("mesh").at(0, -len / 2, 0).box(w, len, d, col));
    return pivot;
}

}  // namespace

// Starts from a one-second loop without tracks, and each known state overrides what it needs. An
// unknown name therefore still gives a valid clip that moves nothing.
json clip(const std::string& state, bool aims) {
    // Limbs hang along -y from their pivots; turning about +x swings them forward (-z).
    json tracks = json::array();
    float length = 1;
    bool loop = true;
    auto add = [&](const std::string& bone, const Keys& k) { tracks.push_back(track(bone, kX, k)); };
    if (state == "run" || state == "move") {
        length = 0.5f;
        add("pose/legL", swing(35, -35));
        add("pose/legR", swing(-35, 35));
        add("pose/armL", swing(-30, 30));
        add("pose/armR", swing(30, -30));
        add("pose", hold(8));
        // Index 3 is the right arm because it was the fourth track added above; reordering those
        // calls would replace another limb's track. An angle near 90 holds the hanging arm almost
        // level, with a small sway left in it.
        if (aims) tracks[3] = track("pose/armR", kX, swing(76, 84));
    } else if (state == "idle") {
        length = 1.6f;
        add("pose/armL", swing(4, -4));
        add("pose/armR", aims ? swing(78, 82) : swing(-4, 4));
        add("pose/head", swing(0, 4));
    } else if (state == "atk") {
        length = 0.3f;
        // The peak comes at 0.3 of 0.3 seconds, so the arm rises in 0.09 seconds and returns more
        // slowly. Equal first and last angles keep the loop free of a jump.
        add("pose/armR", {{0, 70}, {0.3f, 110}, {1, 70}});
        add("pose/armL", hold(40));
        add("pose", hold(5));
    } else if (state == "die") {
        length = 0.6f;
        loop = false;
        // The pose node stands at the feet, so the whole body tips about them. The arms are its
        // children and turn about the same axis, so they end at -85 + 150 = 65 degrees relative to
        // the root.
        add("pose", go(0, -85));
        add("pose/armL", go(0, 150));
        add("pose/armR", go(0, 150));
    } else if (state == "down") {
        // Kneeling, hands behind the back, head bowed.
        add("pose/legL", hold(80));
        add("pose/legR", hold(80));
        add("pose/armL", hold(-35));
        add("pose/armR", hold(-35));
        add("pose/head", hold(20));
    } else if (state == "up") {
        length = 0.5f;
        loop = false;
        // Begins at the angles the "down" state holds, 80 for the legs and -35 for the arms, so a
        // figure rising from its knees does not snap. Change the two states together.
        add("pose/legL", go(80, 0));
        add("pose/legR", go(80, 0));
        add("pose/armL", go(-35, 150));
        add("pose/armR", go(-35, 150));
    } else if (state == "win") {
        length = 0.6f;
        add("pose/armL", swing(150, 175));
        add("pose/armR", swing(175, 150));
    } else if (state == "lose") {
        loop = false;
        // The head hangs under the pose node, so the two turns add up to 42 degrees at the end.
        add("pose/head", go(0, 30));
        add("pose", go(0, 12));
    } else if (state == "saqian") {
        length = 0.4f;
        // The arms run in opposite phase: at half time the right one is at 120 and the left one at
        // 0.
        add("pose/armR", swing(0, 120));
        add("pose/armL", swing(120, 0));
    }
    return json{{"name", state}, {"layer", 0}, {"length", length}, {"loop", loop}, {"tracks", tracks}};
}

Node blobShadow(float radius, float opacity) {
    Node n("blobShadow");
    n.comp("BlobShadow", {{"radius", radius}, {"opacity", opacity}});
    return n;
}

Node gun(const std::string& name, float size, const std::string& col) {
    // Held in the hand, the barrel along the arm (local -y), so an aimed arm points it forward.
    Node g(name);
    // The barrel reaches down to about -0.495 times the size, which is where the muzzle is
    // centred. The muzzle's depth and the grip's width and height do not scale with the size.
    g.add(Node("barrel").at(0, -0.22f * size, 0).box(0.12f * size, 0.55f * size, 0.14f * size, col));
    g.add(Node("muzzle").at(0, -0.5f * size, 0).shape("cylinder", 0.1f * size, 0.08f, 0.1f * size, color::coin));
    g.add(Node("grip").at(0, 0, 0.1f * size).box(0.1f, 0.12f, 0.2f * size, color::navy));
    return g;
}

// Builds the body under a "pose" node and the clips that move it. Every limb is finished before it
// is added, because add stores the node it is given and later changes to the local variable would
// not reach the tree.
Node figure(const Figure& f) {
    Node root(f.name);
    // Scaling the root enlarges the shadow and weapon along with the body, so the other
    // measurements here are for scale 1.
    if (f.scale != 1) root.scaled(f.scale, f.scale, f.scale);
    Node pose("pose");
    pose.add(limb("legL", -0.16f, 0.82f, 0.24f, 0.82f, 0.28f, f.legs));
    pose.add(limb("legR", 0.16f, 0.82f, 0.24f, 0.82f, 0.28f, f.legs));
    pose.add(Node("torso").at(0, 1.16f, 0).box(0.66f, 0.7f, 0.4f, f.body));
    pose.add(Node("belt").at(0, 0.84f, 0).box(0.68f, 0.1f, 0.42f, color::navy));
    Node armL = limb("armL", -0.43f, 1.44f, 0.2f, 0.6f, 0.22f, f.body);
    armL.add(Node("fist").at(0, -0.64f, 0).box(0.18f, 0.18f, 0.18f, f.skin));
    Node armR = limb("armR", 0.43f, 1.44f, 0.2f, 0.6f, 0.22f, f.body);
    armR.add(Node("fist").at(0, -0.64f, 0).box(0.18f, 0.18f, 0.18f, f.skin));
    Node hand("hand");
    // The hand shares the fist's position, so a weapon built around the origin sits in the grip.
    // The node is added even without a weapon, which keeps the path "pose/armR/hand" valid for
    // callers that attach their own.
    hand.at(0, -0.64f, 0);
    if (f.weapon == Figure::Weapon::Gun) hand.add(gun("gun", f.weaponSize, f.weaponColor));
    if (f.weapon == Figure::Weapon::Sword) {
        Node s("sword");
        s.add(Node("blade").at(0, -0.55f * f.weaponSize, 0).box(0.1f, 0.9f * f.weaponSize, 0.04f, color::steel));
        s.add(Node("guard").at(0, -0.08f, 0).box(0.3f, 0.06f, 0.08f, color::coin));
        hand.add(std::move(s));
    }
    armR.add(std::move(hand));
    pose.add(std::move(armL));
    pose.add(std::move(armR));
    Node head("head");
    head.at(0, 1.78f, 0);
    head.add(Node("face").shape("sphere", 0.46f, 0.46f, 0.46f, f.skin));
    head.add(Node("hair").at(0, 0.09f, 0.04f).shape("sphere", 0.5f, 0.32f, 0.5f, f.hair));
    // Eyes as flat boxes: the camera mostly sees the back, and spheres cost many vertices.
    head.add(Node("eyeL").at(-0.09f, 0.02f, -0.22f).box(0.07f, 0.08f, 0.03f, color::navy));
    head.add(Node("eyeR").at(0.09f, 0.02f, -0.22f).box(0.07f, 0.08f, 0.03f, color::navy));
    switch (f.hat) {
        case Figure::Hat::Cap:
            head.add(Node("hat").at(0, 0.2f, 0).shape("cylinder", 0.5f, 0.14f, 0.5f, f.hatColor));
            head.add(Node("brim").at(0, 0.15f, -0.24f).box(0.34f, 0.04f, 0.22f, f.hatColor));
            break;
        case Figure::Hat::Tall:
            head.add(Node("hat").at(0, 0.5f, 0).shape("cylinder", 0.4f, 0.7f, 0.4f, f.hatColor));
            break;
        case Figure::Hat::Crown:
            head.add(Node("hat").at(0, 0.26f, 0).shape("cylinder", 0.42f, 0.16f, 0.42f, color::coin));
            for (int i = 0; i < 5; ++i) {
                // Five spikes stand 72 degrees apart on a circle of 0.19, just inside the crown's
                // radius of 0.21.
                float a = 6.2831853f * i / 5;
                head.add(Node("spike" + std::to_string(i))
                             .at(0.19f * std::cos(a), 0.38f, 0.19f * std::sin(a))
                             .box(0.06f, 0.12f, 0.06f, color::coin));
            }
            break;
        case Figure::Hat::None:
            break;
    }
    pose.add(std::move(head));
    root.add(std::move(pose));
    // The shadow hangs on the root beside the pose, so it stays flat on the ground while the body
    // tips over or leans.
    if (f.shadow > 0) root.add(blobShadow(f.shadow));
    json states = json::array();
    for (const auto& s : f.states) states.push_back(clip(s, f.aims));
    // The starting state is written by name without a check, so f.first has to be one of f.states.
    root.extra["animator"] = {{"states", states}, {"default", f.first}};
    return root;
}

Node gate(const std::string& label, bool gain, float w, float h) {
    Node n("gateLook");
    const char* frame = gain ? "#3A86FF" : "#E63946";
    n.add(Node("panel").at(0, h / 2, 0).box(w, h, 0.08f, gain ? color::gain : color::loss));
    // The posts are centred on the panel's edges, so the gate is 0.14 wider than w: with w = 2 it
    // runs from -1.07 to 1.07, and the top bar has that same width.
    n.add(Node("frameL").at(-w / 2, h / 2, 0).box(0.14f, h + 0.14f, 0.18f, frame));
    n.add(Node("frameR").at(w / 2, h / 2, 0).box(0.14f, h + 0.14f, 0.18f, frame));
    n.add(Node("frameTop").at(0, h + 0.07f, 0).box(w + 0.14f, 0.14f, 0.18f, frame));
    n.add(Node("sill").at(0, 0.05f, 0).box(w + 0.14f, 0.1f, 0.22f, frame));
    // At z = -0.1 the text lies clear of the panel's face at -0.04, so the panel does not cut
    // through it.
    n.add(textNode("label", label, 0.6f, color::white).at(0, h * 0.62f, -0.1f).rotated(0, 180, 0));
    return n;
}

Node pillarBlock(const std::string& name, float w, float h) {
    Node b(name);
    // The mesh is on the root and centred, so a block reaches from -h/2 to h/2. Unlike the gate or
    // the walls, it must be raised by half its height to stand on the ground.
    b.box(w, h, w, color::pillar);
    b.add(Node("lip").at(0, h / 2, 0).box(w * 1.04f, h * 0.18f, w * 1.04f, "#6C7A89"));
    b.add(Node("notch").at(0, 0, -w / 2).box(w * 0.3f, h * 0.5f, 0.02f, "#ADB5BD"));
    return b;
}

Node coin(const std::string& name, float size) {
    Node c(name);
    // The clip turns this inner node, which leaves the root's own position and rotation free for
    // the caller.
    Node disc("disc");
    disc.add(Node("rim").rotated(90, 0, 0).shape("cylinder", size, 0.12f, size, "#F4A300"));
    // Smaller but thicker than the rim, so it stands out 0.02 on both sides; the mark is thicker
    // again and shows on top of it.
    disc.add(Node("face").rotated(90, 0, 0).shape("cylinder", size * 0.8f, 0.16f, size * 0.8f, color::coin));
    disc.add(Node("mark").box(size * 0.16f, size * 0.4f, 0.18f, "#FFF3B0"));
    c.add(std::move(disc));
    // Spins for ever.
    json spin = {{"name", "spin"},
                 {"layer", 0},
                 {"length", 1.5f},
                 {"loop", true},
                 {"tracks", json::array({track("disc", {0, 1, 0}, {{0, 0}, {0.5f, 180}, {1, 360}})})}};
    // The spin ends at 360 degrees, the same facing as 0, so the loop shows no jump. One turn
    // takes 1.5 seconds.
    c.extra["animator"] = {{"states", json::array({spin})}, {"default", "spin"}};
    return c;
}

Node bullet(const std::string& name, const std::string& col, float r, float length) {
    Node b(name);
    b.add(Node("core").rotated(90, 0, 0).shape("capsule", r, length, r, "#FFFDF0"));
    b.add(Node("glow").rotated(90, 0, 0).shape("capsule", r * 1.7f, length * 1.2f, r * 1.7f, withAlpha(col, "B0")));
    // Centred 0.9 lengths behind the bullet and 1.8 lengths long, the trail starts at the bullet's
    // middle. Its alpha of 60 is below the glow's B0, so the colour thins out towards the back.
    b.add(Node("trail1")
              .at(0, 0, length * 0.9f)
              .rotated(90, 0, 0)
              .shape("capsule", r * 1.1f, length * 1.8f, r * 1.1f, withAlpha(col, "60")));
    return b;
}

Node sword(const std::string& name, float length) {
    Node s(name);
    s.add(Node("aura").box(0.95f, 0.1f, length * 1.08f, "#8ECAE690"));
    s.add(Node("blade").box(0.55f, 0.08f, length, color::steel));
    s.add(Node("ridge").at(0, 0.05f, 0).box(0.1f, 0.05f, length * 0.95f, "#8ECAE6"));
    // A square of 0.39 turned by 45 degrees is 0.55 across its corners, the same as the blade's
    // width, so its front half forms the point. The sword therefore reaches about 0.28 further
    // than length/2; allow for this when fitting a collider.
    s.add(Node("tip").at(0, 0, -length / 2).rotated(0, 45, 0).box(0.39f, 0.08f, 0.39f, color::steel));
    s.add(Node("guard").at(0, 0, length / 2 - 0.1f).box(1.2f, 0.16f, 0.22f, color::coin));
    s.add(Node("grip").at(0, 0, length / 2 + 0.3f).rotated(90, 0, 0).shape("cylinder", 0.16f, 0.5f, 0.16f, "#7F5539"));
    s.add(Node("pommel").at(0, 0, length / 2 + 0.6f).shape("sphere", 0.26f, 0.26f, 0.26f, color::coin));
    // Loops at a steady rate without a burst. The last argument leaves the emitter unturned, so it
    // keeps the sword's own forward axis.
    s.add(emitter("sparkle", particles(1, true, 0, 14, 0.5f, 0.6f, 0.22f, 0.1f, "#BDE0FEFF", "#BDE0FE00", 0, 180, 12), false));
    return s;
}

Node spikeTrap() {
    Node n("spikeLook");
    n.add(Node("plate").at(0, 0.05f, 0).box(1.6f, 0.1f, 1.6f, "#343A40"));
    for (int i = 0; i < 9; ++i) {
        // Integer arithmetic lays the nine spikes out in a 3 by 3 grid with steps of 0.5: i = 5
        // gives column 2 and row 1, so x = 0.5 and z = 0.
        float x = (i % 3 - 1) * 0.5f, z = (i / 3 - 1) * 0.5f;
        // A spike: a box turned on its edge, thinner towards the top.
        Node sp("spike" + std::to_string(i));
        sp.at(x, 0.3f, z).rotated(0, 45, 0);
        sp.add(Node("base").box(0.22f, 0.3f, 0.22f, color::steel));
        sp.add(Node("tip").at(0, 0.25f, 0).box(0.1f, 0.25f, 0.1f, "#FFFFFF"));
        n.add(std::move(sp));
    }
    return n;
}

Node spinBar(float length) {
    Node n("barLook");
    n.add(Node("post").at(0, 0.3f, 0).shape("cylinder", 0.3f, 0.6f, 0.3f, "#495057"));
    n.add(Node("hub").at(0, 0.6f, 0).shape("cylinder", 0.55f, 0.4f, 0.55f, "#343A40"));
    // An odd number of bands gives both ends the same red. They share the length evenly: a length
    // of 7 gives bands 1 wide, centred from -3 to 3.
    int bands = 7;
    float seg = length / bands;
    for (int i = 0; i < bands; ++i)
        n.add(Node("band" + std::to_string(i))
                  .at(-length / 2 + seg * (i + 0.5f), 0.6f, 0)
                  .box(seg, 0.3f, 0.3f, i % 2 ? "#FFFFFF" : "#E63946"));
    return n;
}

Node brickWall(float w, float h, float d) {
    Node n("wallLook");
    // Courses are about 0.4 high, with at least two so that a low wall still looks like brick. The
    // height is then divided evenly to fill h: h = 1 gives 2 rows of 0.5.
    int rows = std::max(2, static_cast<int>(h / 0.4f));
    float rh = h / rows;
    for (int r = 0; r < rows; ++r)
        n.add(Node("course" + std::to_string(r))
                  .at(r % 2 ? 0.04f : -0.04f, rh * (r + 0.5f), 0)
                  .box(w - 0.08f, rh * 0.9f, d, r % 2 ? "#B5651D" : "#A0522D"));
    n.add(Node("cap").at(0, h + 0.05f, 0).box(w + 0.1f, 0.1f, d + 0.1f, "#DDB892"));
    return n;
}

// Black with broad yellow bands on both faces and a red top: it reads as deadly from far down a grey
// road, and apart from the red number plates.
Node deadWall(float w, float h, float d) {
    Node n("wallLook");
    n.add(Node("slab").at(0, h / 2, 0).box(w, h, d, "#16161A"));
    for (int side = 0; side < 2; ++side) {
        // The stripes are 0.02 thick, so this offset puts their inner side on the slab's face and
        // the rest in front of it, where the slab cannot hide them.
        float z = (side == 0 ? -1 : 1) * (d / 2 + 0.01f);
        for (int i = 0; i < 3; ++i)
            n.add(Node("warn" + std::to_string(side * 3 + i))
                      .at(0, h * (0.25f + 0.25f * i), z)
                      .rotated(0, 0, 30)
                      .box(w * 0.9f, 0.22f, 0.02f, color::coin));
    }
    n.add(Node("top").at(0, h + 0.06f, 0).box(w + 0.1f, 0.12f, d + 0.1f, "#FF1E1E"));
    return n;
}

Node levelPad(const std::string& label) {
    Node n("padLook");
    n.add(Node("pad").at(0, 0.06f, 0).shape("cylinder", 1.5f, 0.12f, 1.5f, "#5A189A"));
    n.add(Node("ring").at(0, 0.13f, 0).shape("cylinder", 1.2f, 0.04f, 1.2f, color::power));
    // Tilted about two axes to look like a cut stone. The cube's longest diagonal is about 0.87,
    // so it stays inside the translucent glow of 0.9 around the same centre.
    n.add(Node("gem").at(0, 0.85f, 0).rotated(45, 0, 45).box(0.5f, 0.5f, 0.5f, color::power));
    n.add(Node("glow").at(0, 0.85f, 0).shape("sphere", 0.9f, 0.9f, 0.9f, "#C77DFF40"));
    n.add(textNode("label", label, 0.45f, color::white).at(0, 1.6f, 0).rotated(0, 180, 0));
    return n;
}

Node cage(float r, float h) {
    Node n("cageLook");
    n.add(Node("floor").at(0, 0.05f, 0).shape("cylinder", r * 2, 0.1f, r * 2, "#495057"));
    n.add(Node("roof").at(0, h, 0).shape("cylinder", r * 2, 0.12f, r * 2, "#495057"));
    for (int i = 0; i < 8; ++i) {
        // Eight bars stand 45 degrees apart at distance r, on the rim of a floor that is 2r
        // across; i = 2 lands at about x = 0, z = r.
        float a = 6.2831853f * i / 8;
        n.add(Node("bar" + std::to_string(i)).at(r * std::cos(a), h / 2, r * std::sin(a)).box(0.07f, h, 0.07f, "#ADB5BD"));
    }
    return n;
}

Node roadLook(float z0, float z1, float y, const std::string& surface, bool underworld) {
    // Children of the floor object, which stands at (0, y - 0.25, middle).
    Node n("look");
    // Positive only while z1 is less than z0; swapped ends would give boxes of negative length.
    // The pieces are centred, so they fit a parent standing midway between the two ends.
    float len = z0 - z1;
    n.add(Node("surface").box(6.0f, 0.5f, len, surface));
    const char* edge = underworld ? color::underworldEdge : color::roadSide;
    // The kerbs overlap the surface's edge slightly, leaving no gap, and rise 0.2 above its top.
    n.add(Node("edgeL").at(-3.1f, 0.2f, 0).box(0.25f, 0.5f, len, edge));
    n.add(Node("edgeR").at(3.1f, 0.2f, 0).box(0.25f, 0.5f, len, edge));
    // The ground's top lies 0.4 below the road's surface, so the two never share a plane. In the
    // underworld it is only 7 wide, barely more than the road with its edges.
    n.add(Node("ground").at(0, -0.3f, 0).box(underworld ? 7.0f : 40.0f, 0.3f, len, underworld ? color::underworldGround : color::ground));
    // Cross stripes every 4 units; they run past the camera and show the speed.
    const char* stripeCol = underworld ? "#5A189A" : color::stripe;
    // Rounds down, so a piece shorter than 4 gets no stripe and a remainder stays bare at the -z
    // end: a length of 10 gives two, at z = 3 and z = -1.
    int count = static_cast<int>(len / 4);
    for (int i = 0; i < count; ++i) {
        float z = len / 2 - 2 - 4.0f * i;
        // The stripe's underside rests on the surface's top at 0.25, so it is drawn above the road
        // instead of flickering within it.
        n.add(Node("stripe" + std::to_string(i)).at(0, 0.255f, z).box(5.2f, 0.01f, 0.45f, stripeCol));
    }
    (void)y;
    return n;
}

// Picks one or two parts by kind. Smoke and Bubble loop and have no end of their own, while the
// particles of the other kinds play once. The word is used by Burst::Word alone, and Coins ignores
// the given colour.
Node effect(Burst kind, const std::string& col, const std::string& word) {
    Node root("effect");
    // The same colour with zero alpha, so particles fade out without changing hue.
    std::string fade = withAlpha(col, "00");
    switch (kind) {
        case Burst::Hit:
            root.add(emitter("flash", particles(0.2f, false, 1, 0, 0.16f, 0, 1.1f, 1.8f, "#FFFFFFE0", "#FFFFFF00", 0, 0, 1)));
            root.add(emitter("sparks", particles(0.2f, false, 14, 0, 0.35f, 5, 0.22f, 0.3f, withAlpha(col, "FF"), fade, 0.6f, 180, 24)));
            break;
        case Burst::Coins:
            root.add(emitter("coins", particles(0.3f, false, 12, 0, 0.7f, 5, 0.3f, 0.8f, color::coin, "#FFD16600", 1.2f, 35, 20)));
            root.add(emitter("shine", particles(0.2f, false, 1, 0, 0.25f, 0, 1.4f, 2.0f, "#FFF3B0C0", "#FFF3B000", 0, 0, 1)));
            break;
        case Burst::Ring:
            root.add(emitter("ring", particles(0.2f, false, 36, 0, 0.6f, 4, 0.28f, 0.5f, withAlpha(col, "FF"), fade, 0, 88, 40)));
            root.add(emitter("rise", particles(0.8f, false, 0, 25, 0.8f, 2.5f, 0.18f, 0.2f, "#FFFFFFE0", "#FFD16600", -0.1f, 20, 30)));
            break;
        case Burst::Smoke:
            root.add(emitter("smoke", particles(1, true, 0, 8, 1.2f, 0.8f, 0.5f, 3.0f, withAlpha(col, "90"), fade, 0, 30, 16)));
            break;
        case Burst::Bubble:
            // A mesh instead of particles, so the shell stays visible throughout; 2 across and
            // centred at height 1, it touches the ground.
            root.add(Node("bubble").at(0, 1, 0).shape("sphere", 2.0f, 2.0f, 2.0f, withAlpha(col, "40")));
            root.add(emitter("shimmer", particles(1, true, 4, 6, 0.9f, 0.6f, 0.4f, 1.2f, withAlpha(col, "A0"), fade, 0, 180, 12)));
            break;
        case Burst::Word:
            {
                Node w = textNode("word", word, 0.6f, col);
                // The label's "text" object was already filled by textNode, so this adds one key
                // and keeps the value, size and colour.
                w.extra["text"]["keepOnScreen"] = true;  // floats over the hero, who runs along the screen's edges
                root.add(std::move(w));
            }
            root.add(emitter("sparkle", particles(0.2f, false, 10, 0, 0.5f, 2.5f, 0.2f, 0.1f, withAlpha(col, "FF"), fade, 0, 60, 12)));
            break;
        case Burst::Sparks:
            root.add(emitter("sparks", particles(0.5f, false, 18, 16, 0.6f, 3.5f, 0.25f, 0.2f, withAlpha(col, "FF"), fade, 0.3f, 40, 30)));
            break;
    }
    return root;
}

// The text goes into extra, whose keys are merged into the written object; the node has no mesh.
// Callers place and turn the result themselves.
Node textNode(const std::string& name, const std::string& text, float size, const std::string& col) {
    Node n(name);
    n.extra["text"] = {{"value", text}, {"size", size}, {"color", col}};
    return n;
}

}  // namespace modelkit
