/*
 * Turns a Node tree into prefab JSON text and maps asset keys to file paths. writeNode walks the
 * tree depth first and builds one JSON object per node, leaving out values that equal their
 * defaults. The finished tree then passes through rounded, and writeTemplate dumps it as text.
 * Nothing is kept between calls, so the same tree gives the same text.
 */
#include "Writer.h"

#include <cmath>

namespace stagegen {

namespace {

json vec(const Vec& v) { return json::array({v.x, v.y, v.z}); }

// The comparison is exact, with d = 0 for position and rotation and d = 1 for scale. A tiny offset
// such as 0.00001 is therefore still written, and rounding later turns it into 0.
bool isIdentity(const Vec& v, float d) { return v.x == d && v.y == d && v.z == d; }

// {"$ref": p} -> {"ref": p}, {"$asset": k} -> k, recursively.
json fields(const json& j) {
    if (j.is_object()) {
        // A marker object is replaced as a whole: other keys beside "$ref" or "$asset" are
        // dropped, and its value is not searched for further markers.
        if (j.contains("$ref")) return json{{"ref", j["$ref"]}};
        if (j.contains("$asset")) return j["$asset"];
        json out = json::object();
        for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = fields(it.value());
        return out;
    }
    if (j.is_array()) {
        json out = json::array();
        for (const auto& e : j) out.push_back(fields(e));
        return out;
    }
    return j;
}

// Leaves the mesh's size out on purpose; writeNode has to put it into a scale, either the node's
// own or that of a "mesh" child.
json meshComponent(const json& mesh) {
    return json{{"type", "MeshRenderer"}, {"mesh", mesh["shape"]}, {"color", mesh["color"]}};
}

// Components are appended in a fixed order: mesh, collider, body, extras, then the game's own
// components. Keep that order stable, because it decides the order in the written file.
json writeNode(const Node& n) {
    json o = json::object();
    o["name"] = n.name;
    if (!n.active) o["active"] = false;
    if (!n.layer.empty()) o["layer"] = n.layer;
    if (!n.tag.empty()) o["tag"] = n.tag;
    if (!isIdentity(n.pos, 0)) o["position"] = vec(n.pos);
    if (!isIdentity(n.rot, 0)) o["rotation"] = vec(n.rot);
    Vec scale = n.scale;
    json comps = json::array();
    json children = json::array();
    // Only a node without children, collider, components or extras may take the mesh size into its
    // own scale; otherwise that scale would stretch those parts too.
    bool bare = n.children.empty() && n.collider.is_null() && n.components.empty() && n.extra.is_null();
    if (!n.mesh.is_null()) {
        const json& size = n.mesh["size"];
        Vec sz{size[0].get<float>(), size[1].get<float>(), size[2].get<float>()};
        // Example: size 10 x 30 x 6 with node scale 2 gives scale 20, 60, 12 here. A node that is
        // not bare keeps scale 2 and gets a child "mesh" scaled 10, 30, 6.
        if (bare) {
            // A plain shape carries its size in its own scale.
            scale = {scale.x * sz.x, scale.y * sz.y, scale.z * sz.z};
            comps.push_back(meshComponent(n.mesh));
        } else {
            json m = {
                {"name", "mesh"}, {"scale", vec(sz)}, {"components", json::array({meshComponent(n.mesh)})}};
            children.push_back(m);
        }
    }
    // Written only now because the bare case above may have changed it.
    if (!isIdentity(scale, 1)) o["scale"] = vec(scale);
    if (!n.collider.is_null()) {
        const json& c = n.collider;
        // Any shape other than "sphere" is written as a box and must then have a "size".
        if (c["shape"] == "sphere") {
            comps.push_back({{"type", "SphereCollider"},
                             {"radius", c["radius"]},
                             {"center", c["center"]},
                             {"isTrigger", c["trigger"]}});
        } else {
            comps.push_back({{"type", "BoxCollider"},
                             {"size", c["size"]},
                             {"center", c["center"]},
                             {"isTrigger", c["trigger"]}});
        }
    }
    if (!n.body.is_null())
        comps.push_back({{"type", "RigidBody"},
                         {"isKinematic", n.body.value("kinematic", true)},
                         {"useGravity", n.body.value("useGravity", true)}});
    if (n.extra.is_object()) {
        if (n.extra.contains("text")) {
            const json& t = n.extra["text"];
            // The font size stays at 48 and the wanted height goes into characterSize: 0.5 gives
            // 0.5 * 10 / 48, written as 0.1042.
            float size = t.value("size", 0.5f);
            comps.push_back({{"type", "TextMesh"},
                             {"text", t["value"]},
                             {"color", t["color"]},
                             {"fontSize", 48},
                             {"characterSize", size * 10.0f / 48.0f},
                             {"bold", true}});
            // back() is the TextMesh just added, so no other component may be pushed in between.
            if (t.value("keepOnScreen", false)) comps.back()["keepOnScreen"] = true;
        }
        if (n.extra.contains("animator")) {
            json states = json::array();
            for (const auto& s : n.extra["animator"]["states"]) states.push_back({{"name", s}, {"layer", 0}});
            comps.push_back(
                {{"type", "Animator"}, {"states", states}, {"play", n.extra["animator"]["default"]}});
        }
        if (n.extra.contains("camera")) {
            const json& c = n.extra["camera"];
            comps.push_back({{"type", "Camera"},
                             {"fieldOfView", c["fov"]},
                             {"nearClip", c["near"]},
                             {"farClip", c["far"]}});
        }
        if (n.extra.contains("light")) {
            const json& l = n.extra["light"];
            comps.push_back({{"type", "Light"},
                             {"lightType", "Directional"},
                             {"color", l["color"]},
                             {"intensity", l["intensity"]},
                             {"shadows", l.value("shadows", false) ? "Soft" : "None"}});
        }
        // Only the presence of the entry counts; its content is not read.
        if (n.extra.contains("particle"))
            comps.push_back({{"type", "ParticleSystem"}, {"playOnAwake", true}});
    }
    for (const auto& [type, f] : n.components) {
        json c = json::object();
        c["type"] = type;
        // The fields come after "type", so a field with that name would replace the component's
        // type.
        for (auto it = f.begin(); it != f.end(); ++it) c[it.key()] = fields(it.value());
        comps.push_back(c);
    }
    if (!comps.empty()) o["components"] = comps;
    // The "mesh" child, if there is one, was added earlier and so stays first among the children.
    for (const auto& c : n.children) children.push_back(writeNode(c));
    if (!children.empty()) o["children"] = children;
    return o;
}

// Numbers rounded to 4 decimals, so the files read as written.
json rounded(const json& j) {
    if (j.is_number_float()) {
        double v = std::round(j.get<double>() * 10000.0) / 10000.0;
        // Whole values become integers, so 9.0 is written as 9 and a rounded -0.0 as 0. The bound
        // of 1e9 keeps the cast within the range of long long.
        if (v == std::floor(v) && std::fabs(v) < 1e9) return static_cast<long long>(v);
        return v;
    }
    if (j.is_object()) {
        json out = json::object();
        for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = rounded(it.value());
        return out;
    }
    if (j.is_array()) {
        json out = json::array();
        for (const auto& e : j) out.push_back(rounded(e));
        return out;
    }
    return j;
}

}  // namespace

// Rounding runs over the finished tree, so it also reaches numbers inside component fields. The
// dump indents by one space, and the text ends in a newline.
std::string writeTemplate(const Node& root) { return rounded(writeNode(root)).dump(1) + "\n"; }

// The prefix test is case-sensitive, and a key without "Assets/" is simply placed under assets/,
// so "Game/x.prefab" becomes "assets/Game/x.prefab".
std::string assetFilePath(const std::string& key) {
    // Asset keys name files under assets/ ("Assets/Artist/x.prefab" -> "assets/Artist/x.prefab").
    if (key.rfind("Assets/", 0) == 0) return "assets/" + key.substr(7);
    return "assets/" + key;
}

}  // namespace stagegen
