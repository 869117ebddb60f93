/*
 * Builds the stage models as Node trees: digits, figures, bullets, pillar parts, effects, floors
 * and prop nodes. Figure builders fill a modelkit::Figure, let modelkit::figure turn it into a
 * tree, and then hang extras on parts found by path, such as pose/armR/hand. Components point at
 * children through objRef paths, so a child's name and the string that refers to it must change
 * together. Each builder returns its result by value and keeps no state; collectEffects instead
 * adds to a set owned by the caller.
 */
#include "Models.h"

#include <algorithm>

namespace stagegen {

using modelkit::Figure;

namespace {

std::vector<std::string> states(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace

// Lays out a seven-segment digit centred on the origin. d indexes the table directly and must be 0
// to 9.
Node digitModel(int d, float w, float h, const std::string& col) {
    // Segments a..g: top, top right, bottom right, bottom, bottom left, top left, middle. The run camera
    // looks along -z, so its right is world -x: "right" segments sit at -x.
    static const char* lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                  "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    Node n(std::to_string(d));
    float t = w * 0.22f;
    // Pulling the centres in by half a stroke keeps the outer edges within w by h. For w = 1 and h
    // = 2 the stroke is 0.22, so hx = 0.39 and hy = 0.89.
    float hx = w / 2 - t / 2, hy = h / 2 - t / 2;
    for (const char* s = lit[d]; *s; ++s) {
        Node seg(std::string("seg_") + *s);
        switch (*s) {
            case 'a':
                seg.at(0, hy, 0).box(w, t, t, col);
                break;
            case 'd':
                seg.at(0, -hy, 0).box(w, t, t, col);
                break;
            case 'g':
                seg.at(0, 0, 0).box(w, t, t, col);
                break;
            case 'b':
                seg.at(-hx, h / 4, 0).box(t, h / 2, t, col);
                break;
            case 'c':
                seg.at(-hx, -h / 4, 0).box(t, h / 2, t, col);
                break;
            case 'e':
                seg.at(hx, -h / 4, 0).box(t, h / 2, t, col);
                break;
            case 'f':
                seg.at(hx, h / 4, 0).box(t, h / 2, t, col);
                break;
        }
        n.add(std::move(seg));
    }
    return n;
}

Node roleModel(int level) {
    // The gun grows and changes colour with the level; the top levels wear a crown.
    static const char* guns[] = {"#1D3557", "#3A86FF", "#9B5DE5", "#FFD166"};
    Figure f;
    f.name = "role";
    f.body = color::hero;
    f.weapon = Figure::Weapon::Gun;
    // Level 1 gives 1.0 and level 10 gives 1.9; the max keeps a level below 1 from shrinking the
    // gun.
    f.weaponSize = 1.0f + 0.1f * static_cast<float>(std::max(0, level - 1));
    // Integer division changes the colour every three levels: 1 to 3 use the first, 4 to 6 the
    // second, 7 to 9 the third. From 10 on the clamp holds the last, the same level at which the
    // crown appears.
    f.weaponColor = guns[std::clamp((level - 1) / 3, 0, 3)];
    f.hat = level >= 10 ? Figure::Hat::Crown : Figure::Hat::Cap;
    f.hatColor = color::navy;
    f.scale = 1.0f + 0.06f * level;
    f.aims = true;
    f.states = states({"idle", "move", "atk"});
    return modelkit::figure(f);
}

// Returns the description and not a finished tree, so a caller can still adjust it before
// building. The id affects nothing but the name.
modelkit::Figure followerFigure(int id) {
    Figure f;
    f.name = "follower" + std::to_string(id);
    f.body = color::follower;
    f.scale = 0.7f;
    f.aims = true;
    f.shadow = 0.45f;
    f.states = states({"idle", "move", "atk"});
    return f;
}

Node followerModel(int id) {
    Node root = modelkit::figure(followerFigure(id));
    // Relies on modelkit::figure naming its parts pose, armR and hand; the same path is spelled
    // again below for the references.
    Node* hand = root.find("pose/armR/hand");
    // All three guns sit in the hand at sizes 1.0, 1.25 and 1.5 with just the first active, so a
    // change of gun is a switch of nodes. The guns array keeps this order, index 0 being gun1.
    for (int g = 0; g < 3; ++g) {
        Node gun = modelkit::gun("gun" + std::to_string(g + 1), 1.0f + 0.25f * g,
                                 g == 2 ? color::power : color::navy);
        gun.active = g == 0;
        hand->add(std::move(gun));
    }
    const std::string h = "pose/armR/hand";
    root.comp("GameFollower",
              {{"guns", json::array({objRef(h + "/gun1"), objRef(h + "/gun2"), objRef(h + "/gun3")})},
               {"hand", objRef(h)}});
    return root;
}

// With super set, id is ignored: name, colour, size and speed all come from the super branch.
// Otherwise ids 2 and 3 have their own colours and any other id gets the yellow one.
Node bulletModel(bool super, int id) {
    Node root(super ? "bulletSuper" : "bullet" + std::to_string(id));
    root.layer = "Bullet";
    root.sphereTrigger(super ? 0.35f : 0.2f);
    const char* col = super ? color::power : (id == 2 ? color::energy : (id == 3 ? "#F15BB5" : "#FFE066"));
    Node spr = modelkit::bullet("bulletSpr", col, super ? 0.4f : 0.22f, super ? 0.9f : 0.5f);
    root.add(std::move(spr));
    root.comp("GameBullet",
              {{"speed", super ? 30.0f : 24.0f}, {"bulletSpr", objRef("bulletSpr")}, {"bSuper", super}});
    return root;
}

Node pillarCapModel(int id) {
    static const char* cols[] = {"#FFD166", "#FFB703", "#F4A261", "#E9C46A"};
    // Colours repeat after four, so cap 5 looks like cap 1. Ids must start at 1, since 0 would
    // give index -1.
    const char* col = cols[(id - 1) % 4];
    Node root("cap" + std::to_string(id));
    root.add(Node("plate").at(0, 0.06f, 0).box(1.2f, 0.12f, 1.2f, col));
    root.add(Node("step").at(0, 0.16f, 0).box(0.8f, 0.1f, 0.8f, col));
    root.add(Node("knob").at(0, 0.35f, 0).shape("sphere", 0.4f, 0.4f, 0.4f, col));
    return root;
}

Node captiveModel(const std::string& col, const std::string& name) {
    // White clothes with the captive's own colour on the legs and sash.
    Figure f;
    f.name = "captive";
    f.body = color::captive;
    f.legs = col;
    f.hair = color::navy;
    f.states = states({"down", "up", "run", "atk", "idle"});
    f.first = "down";
    Node root = modelkit::figure(f);
    // Attached to pose and not to the root, so the sash moves with the body as it changes state.
    root.find("pose")->add(Node("sash").at(0, 1.2f, 0).rotated(0, 0, 35).box(0.12f, 0.8f, 0.42f, col));
    // The name over the captive's bar; the remote switch shows or hides it.
    Node label("nameLabel");
    label.at(0, 2.85f, 0);
    label.add(Node("nameSprite").box(1.3f, 0.36f, 0.03f, color::navy));
    // The plate is 0.03 thick, so an offset of -0.03 puts the text clear of its surface at -0.015.
    label.add(modelkit::textNode("nameText", name, 0.3f, color::white).at(0, 0, -0.03f));
    root.add(std::move(label));
    root.comp("NpcItemNameController", {{"nameObject", objRef("nameLabel")}});
    return root;
}

Node waiterModel() {
    // The white ghost: white robe, tall white hat, long red tongue.
    Figure f;
    f.name = "baiwuchang";
    f.body = color::white;
    f.legs = "#DEE2E6";
    f.skin = "#F1F3F5";
    f.hair = "#ADB5BD";
    f.hat = Figure::Hat::Tall;
    f.hatColor = color::white;
    f.scale = 1.25f;
    f.shadow = 0.6f;
    f.states = states({"idle", "atk", "die"});
    Node root = modelkit::figure(f);
    Node* pose = root.find("pose");
    pose->add(Node("robe").at(0, 0.55f, 0).shape("cylinder", 0.9f, 1.1f, 0.9f, color::white));
    // Hung on the head so that it follows the head's own movement, while the robe follows the
    // whole pose.
    root.find("pose/head")
        ->add(Node("tongue").at(0, -0.2f, -0.24f).rotated(-15, 0, 0).box(0.1f, 0.45f, 0.04f, "#E63946"));
    return root;
}

Node effectModel(const std::string& key, const std::string& text, const std::string& col) {
    using modelkit::Burst;
    // A text decides the effect by itself; the key is looked at only when there is none.
    if (!text.empty()) return modelkit::effect(Burst::Word, col, text);
    auto has = [&](const char* part) { return key.find(part) != std::string::npos; };
    Burst kind = Burst::Sparks;
    // The tests match parts anywhere in the key, case included, and the first match wins: a key
    // with both "hit" and "coin" becomes a Hit. A key that matches nothing stays Sparks.
    if (has("hit"))
        kind = Burst::Hit;
    else if (has("coin"))
        kind = Burst::Coins;
    else if (has("round") || has("shengji") || has("upgrade"))
        kind = Burst::Ring;
    else if (has("chuansong"))
        kind = Burst::Smoke;
    else if (has("bubble"))
        kind = Burst::Bubble;
    return modelkit::effect(kind, col);
}

Node swordLook() { return modelkit::sword("look", 2.6f); }

Node gateLook(const std::string& label, bool gain) { return modelkit::gate(label, gain); }

Node pillarBed(const std::string& name) { return modelkit::pillarBlock(name, 1.1f, 0.13f); }

Node floorBox(const std::string& name, float z0, float z1, float y, const std::string& col, bool visible) {
    Node f(name);
    // The floor runs towards -z, so z0 must be the larger end for a positive length: 0 and -40
    // give a length of 40 centred at z = -20.
    float len = z0 - z1;
    // y is the height of the walking surface: the slab is 0.5 thick, so its centre goes 0.25
    // lower.
    f.at(0, y - 0.25f, (z0 + z1) / 2);
    f.solid(6.4f, 0.5f, len);
    // An invisible floor keeps its collision and gets no look. The underworld style is chosen by
    // comparing the colour, so callers must pass that exact constant to get it.
    if (visible) f.add(modelkit::roadLook(z0, z1, y, col, col == std::string(color::underworld)));
    return f;
}

// Walks the json to any depth and keeps strings that begin with the effect folder. Iterating an
// object yields its values, so keys are not examined. The set drops duplicates and is never
// cleared here, so several calls can gather into one.
void collectEffects(const json& v, std::set<std::string>& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.rfind("Assets/Artist/effect/", 0) == 0) out.insert(s);
    } else if (v.is_object() || v.is_array()) {
        for (const auto& e : v) collectEffects(e, out);
    }
}

Node roadModel() { return floorBox("road", 0, -40, 0, color::road); }

// propId picks the colour as propId - 1 and must be 1 to 4.
Node propNodeModel(int propId) {
    static const char* cols[] = {"#FFD166", "#F15BB5", "#00BBF9", "#9B5DE5"};
    Node root("prop" + std::to_string(propId) + "Node");
    root.layer = "PropNode";
    // Nodes 1 to 3 cover the road; node 4 is a lightning column.
    float w = propId == 4 ? 2.0f : 5.5f;
    root.trigger(w, 2.0f, propId == 2 ? 1.2f : 3.0f, 1.0f);
    // Repeats the trigger's width and depth so the visible pad marks the area that reacts; node 2,
    // for example, is 5.5 by 1.2 in both.
    root.add(Node("look").at(0, 0.1f, 0).box(w, 0.2f, propId == 2 ? 1.2f : 3.0f, cols[propId - 1]));
    root.comp("GamePropNode", {{"propId", propId}});
    return root;
}

}  // namespace stagegen
