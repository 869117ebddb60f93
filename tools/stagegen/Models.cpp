#include "Models.h"

namespace stagegen {

namespace {

json animator(std::initializer_list<const char*> states, const char* first) {
    json list = json::array();
    for (const char* s : states) list.push_back(s);
    return json{{"states", list}, {"default", first}};
}

}  // namespace

Node digitModel(int d, float w, float h, const std::string& col) {
    // Segments a..g: top, top right, bottom right, bottom, bottom left, top left, middle. The run camera
    // looks along -z, so its right is world -x: "right" segments sit at -x.
    static const char* lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                  "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    Node n(std::to_string(d));
    float t = w * 0.22f;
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

Node textNode(const std::string& name, const std::string& text, float size, const std::string& col) {
    Node n(name);
    n.extra["text"] = {{"value", text}, {"size", size}, {"color", col}};
    return n;
}

Node roleModel(int level) {
    float s = 1.0f + 0.06f * level;
    Node root("role");
    root.scaled(s, s, s);
    root.add(Node("body").at(0, 0.6f, 0).shape("capsule", 0.7f, 1.2f, 0.7f, color::hero));
    root.add(Node("head").at(0, 1.45f, 0).shape("sphere", 0.5f, 0.5f, 0.5f, "#FFE8C2"));
    root.add(Node("hat").at(0, 1.75f, 0).shape("cylinder", 0.7f, 0.08f, 0.7f, color::navy));
    root.add(Node("sword").at(0.45f, 0.7f, -0.2f).rotated(-70, 0, 0).box(0.08f, 0.9f, 0.04f, "#E0E1DD"));
    root.extra["animator"] = animator({"idle", "move", "atk"}, "idle");
    return root;
}

Node followerModel(int id) {
    Node root("follower" + std::to_string(id));
    root.scaled(0.7f, 0.7f, 0.7f);
    root.add(Node("body").at(0, 0.6f, 0).shape("capsule", 0.6f, 1.1f, 0.6f, color::follower));
    root.add(Node("head").at(0, 1.35f, 0).shape("sphere", 0.45f, 0.45f, 0.45f, "#FFE8C2"));
    Node hand("hand");
    hand.at(0.35f, 0.8f, 0);
    for (int g = 0; g < 3; ++g) {
        Node gun("gun" + std::to_string(g + 1));
        gun.active = g == 0;
        gun.at(0, 0, -0.25f)
            .box(0.1f + 0.04f * g, 0.1f + 0.04f * g, 0.5f + 0.1f * g, g == 2 ? color::power : color::navy);
        hand.add(std::move(gun));
    }
    root.add(std::move(hand));
    root.extra["animator"] = animator({"idle", "move", "atk"}, "idle");
    root.comp("GameFollower",
              {{"guns", json::array({objRef("hand/gun1"), objRef("hand/gun2"), objRef("hand/gun3")})},
               {"hand", objRef("hand")}});
    return root;
}

Node bulletModel(bool super, int id) {
    Node root(super ? "bulletSuper" : "bullet" + std::to_string(id));
    root.layer = "Bullet";
    root.sphereTrigger(super ? 0.35f : 0.2f);
    Node spr("bulletSpr");
    const char* col = super ? color::power : (id == 2 ? color::energy : (id == 3 ? "#F15BB5" : "#FFE066"));
    spr.shape("capsule", super ? 0.4f : 0.18f, super ? 0.9f : 0.5f, super ? 0.4f : 0.18f, col)
        .rotated(90, 0, 0);
    root.add(std::move(spr));
    root.comp("GameBullet",
              {{"speed", super ? 30.0f : 24.0f}, {"bulletSpr", objRef("bulletSpr")}, {"bSuper", super}});
    return root;
}

Node pillarCapModel(int id) {
    static const char* cols[] = {"#FFD166", "#FFB703", "#F4A261", "#E9C46A"};
    Node root("cap" + std::to_string(id));
    root.add(Node("disk").at(0, 0.05f, 0).shape("cylinder", 1.15f, 0.12f, 1.15f, cols[(id - 1) % 4]));
    root.add(Node("knob").at(0, 0.22f, 0).shape("sphere", 0.35f, 0.35f, 0.35f, cols[(id - 1) % 4]));
    return root;
}

Node captiveModel(const std::string& col) {
    Node root("captive");
    root.add(Node("body").at(0, 0.55f, 0).shape("capsule", 0.6f, 1.1f, 0.6f, col));
    root.add(Node("head").at(0, 1.3f, 0).shape("sphere", 0.45f, 0.45f, 0.45f, "#FFE8C2"));
    root.add(Node("hair").at(0, 1.45f, 0.1f).shape("sphere", 0.5f, 0.35f, 0.5f, color::navy));
    root.extra["animator"] = animator({"down", "up", "run", "atk", "idle"}, "down");
    return root;
}

Node waiterModel() {
    Node root("baiwuchang");
    root.add(Node("robe").at(0, 0.9f, 0).shape("cylinder", 0.9f, 1.8f, 0.9f, color::white));
    root.add(Node("head").at(0, 2.0f, 0).shape("sphere", 0.55f, 0.55f, 0.55f, "#F8F9FA"));
    root.add(Node("hat").at(0, 2.55f, 0).shape("cylinder", 0.45f, 0.7f, 0.45f, color::white));
    root.add(Node("tongue").at(0, 1.85f, -0.3f).box(0.12f, 0.35f, 0.05f, "#E63946"));
    root.extra["animator"] = animator({"idle", "atk", "die"}, "idle");
    return root;
}

Node effectModel(const std::string& key, const std::string& text, const std::string& col) {
    Node root("effect");
    if (!text.empty()) {
        Node word = textNode("word", text, 0.6f, col);
        word.extra["text"]["keepOnScreen"] = true;  // floats over the hero, who runs along the screen's edges
        root.add(word);
    } else {
        root.add(Node("burst").shape("sphere", 0.8f, 0.8f, 0.8f, col));
    }
    root.extra["particle"] = {{"playOnAwake", true}};
    return root;
}

Node floorBox(const std::string& name, float z0, float z1, float y, const std::string& col,
              bool visible) {
    Node f(name);
    float len = z0 - z1;
    f.at(0, y - 0.25f, (z0 + z1) / 2);
    f.solid(6.4f, 0.5f, len);
    if (visible) {
        f.add(Node("surface").box(6.0f, 0.5f, len, col));
        f.add(Node("edgeL").at(-3.1f, 0.2f, 0).box(0.2f, 0.4f, len, color::roadSide));
        f.add(Node("edgeR").at(3.1f, 0.2f, 0).box(0.2f, 0.4f, len, color::roadSide));
    }
    return f;
}

Node roadModel() { return floorBox("road", 0, -40, 0, color::road); }

Node propNodeModel(int propId) {
    static const char* cols[] = {"#FFD166", "#F15BB5", "#00BBF9", "#9B5DE5"};
    Node root("prop" + std::to_string(propId) + "Node");
    root.layer = "PropNode";
    // Nodes 1 to 3 cover the road; node 4 is a lightning column.
    float w = propId == 4 ? 2.0f : 5.5f;
    root.trigger(w, 2.0f, propId == 2 ? 1.2f : 3.0f, 1.0f);
    root.add(Node("look").at(0, 0.1f, 0).box(w, 0.2f, propId == 2 ? 1.2f : 3.0f, cols[propId - 1]));
    root.comp("GamePropNode", {{"propId", propId}});
    return root;
}

}  // namespace stagegen
