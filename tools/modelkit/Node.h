#pragma once
// A template object under construction: the generator builds trees of these and writes them out.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace modelkit {

using json = nlohmann::ordered_json;

struct Vec {
    float x = 0, y = 0, z = 0;
};

struct Node {
    std::string name;
    bool active = true;
    std::string layer;
    std::string tag;
    Vec pos;
    Vec rot;  // Euler degrees
    Vec scale{1, 1, 1};
    json mesh;      // {"shape", "size", "color"} or null
    json collider;  // {"shape", "size"/"radius", "center", "trigger"} or null
    json body;      // {"kinematic", "gravity"} or null
    json extra;     // camera, light, text, animator, ... (keys merged into the object)
    std::vector<std::pair<std::string, json>> components;
    std::vector<Node> children;

    explicit Node(std::string n = "") : name(std::move(n)) {}
    Node& at(float x, float y, float z) {
        pos = {x, y, z};
        return *this;
    }
    Node& rotated(float x, float y, float z) {
        rot = {x, y, z};
        return *this;
    }
    Node& scaled(float x, float y, float z) {
        scale = {x, y, z};
        return *this;
    }
    // A descendant by its path of names ("pose/armR/hand"), null when there is none.
    Node* find(const std::string& path) {
        Node* n = this;
        size_t at = 0;
        while (n && at <= path.size()) {
            size_t slash = path.find('/', at);
            std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
            Node* next = nullptr;
            for (auto& c : n->children)
                if (c.name == part) next = &c;
            n = next;
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        return n;
    }
    Node& add(Node child) {
        children.push_back(std::move(child));
        return *this;
    }
    Node& comp(const std::string& type, json fields = json::object()) {
        components.emplace_back(type, std::move(fields));
        return *this;
    }
    Node& box(float sx, float sy, float sz, const std::string& color) {
        mesh = {{"shape", "box"}, {"size", {sx, sy, sz}}, {"color", color}};
        return *this;
    }
    Node& shape(const std::string& s, float sx, float sy, float sz, const std::string& color) {
        mesh = {{"shape", s}, {"size", {sx, sy, sz}}, {"color", color}};
        return *this;
    }
    Node& trigger(float sx, float sy, float sz, float cy = 0) {
        collider = {{"shape", "box"}, {"size", {sx, sy, sz}}, {"center", {0, cy, 0}}, {"trigger", true}};
        return *this;
    }
    Node& sphereTrigger(float r) {
        collider = {{"shape", "sphere"}, {"radius", r}, {"center", {0, 0, 0}}, {"trigger", true}};
        return *this;
    }
    Node& solid(float sx, float sy, float sz, float cy = 0) {
        collider = {{"shape", "box"}, {"size", {sx, sy, sz}}, {"center", {0, cy, 0}}, {"trigger", false}};
        return *this;
    }
};

// A reference to an object of the same template, by its path below the root.
inline json objRef(const std::string& path) { return json{{"$ref", path}}; }
// A reference to an asset by key.
inline json assetKey(const std::string& key) { return json{{"$asset", key}}; }

}  // namespace modelkit
