/*
 * Base behaviour of every UI node: its place and size in the parent, conversion between local,
 * root and global coordinates, disposal, and properties read and written by name. Coordinates go
 * through localToParentMatrix, multiplied up the parent chain. Gears build on the named
 * properties: addGear saves the current values with getProperty, and applyGear writes either a
 * page's values or the saved ones with setProperty, so both need to agree on names and value
 * forms.
 */
#include "engine/ui/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Component.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/Root.h"

namespace engine::ui {

// Ties a controller's pages to property overrides. defaults holds every key that any page names,
// with the value to return to.
struct Node::Gear {
    WeakRef<Controller> controller;
    std::vector<std::pair<int, Json>> pages;
    Json defaults = Json::object();
};

Node::Node(NodeKind kind) : kind_(kind) {}
Node::~Node() = default;

// Null when the topmost node is not a Root, as for a node not attached to the stage.
Root* Node::root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Root*>(const_cast<Node*>(n));
}

// A node is not its own ancestor, and null has none.
bool Node::isAncestorOf(const Node* n) const {
    for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::setXY(float x, float y) {
    x_ = x;
    y_ = y;
}

void Node::setSize(float w, float h) {
    w = std::max(0.f, w);
    h = std::max(0.f, h);
    // onSizeChanged runs only for a real change, so handlers that lay out or refit are not run
    // again for the same size.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    onSizeChanged();
}

void Node::setPivot(float px, float py, bool asAnchor) {
    pivotX_ = px;
    pivotY_ = py;
    pivotAsAnchor_ = asAnchor;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

Group* Node::group() const { return group_.get(); }
void Node::setGroup(Group* g) { group_.reset(g); }

// Looks at the node's own flag and its group, but not at its parents.
bool Node::effectiveVisible() const {
    if (!visible_) return false;
    Group* g = group_.get();
    return !g || g->effectiveVisible();
}

// Without pivotAsAnchor_, x and y are the top-left of the unscaled box; with it, they are where
// the pivot lies. A node of 100x40 at (10, 20) with pivot 0.5, 0.5 and scale 2 has piv (50, 20)
// and at (60, 40), so its local origin lands at (-40, 0).
glm::mat3 Node::localToParentMatrix() const {
    glm::vec2 piv(pivotX_ * width_, pivotY_ * height_);
    glm::vec2 at = pivotAsAnchor_ ? glm::vec2(x_, y_) : glm::vec2(x_, y_) + piv;
    float r = glm::radians(rotation_);
    float c = std::cos(r), s = std::sin(r);
    // Column-major: M = T(at) * R * S * T(-piv).
    glm::mat3 m(1.f);
    m[0] = glm::vec3(c * scaleX_, s * scaleX_, 0);
    m[1] = glm::vec3(-s * scaleY_, c * scaleY_, 0);
    glm::vec2 off = glm::vec2(m * glm::vec3(-piv, 0.f));
    m[2] = glm::vec3(at + off, 1);
    return m;
}

glm::mat3 Node::localToGlobalMatrix() const {
    glm::mat3 m = localToParentMatrix();
    // Each parent multiplies from the left, up to and including the topmost node's own transform.
    for (const Node* p = parent_; p; p = p->parent_) m = p->localToParentMatrix() * m;
    return m;
}

glm::vec2 Node::localToGlobal(glm::vec2 p) const {
    return glm::vec2(localToGlobalMatrix() * glm::vec3(p, 1));
}

glm::vec2 Node::globalToLocal(glm::vec2 p) const {
    glm::mat3 m = localToGlobalMatrix();
    // A node scaled to zero has no inverse, so every point maps to (0, 0).
    if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(0);
    return glm::vec2(glm::inverse(m) * glm::vec3(p, 1));
}

// Goes through global space and then undoes the root's own transform. Without a root the result is
// the global point.
glm::vec2 Node::localToRoot(glm::vec2 p) const {
    glm::vec2 g = localToGlobal(p);
    Root* r = root();
    return r ? r->globalToLocal(g) : g;
}

glm::vec2 Node::rootToLocal(glm::vec2 p) const {
    Root* r = root();
    return globalToLocal(r ? r->localToGlobal(p) : p);
}

bool Node::containsLocal(glm::vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= width_ && p.y <= height_;
}

// All four corners are needed because rotation can make any of them the extreme. A 10x10 node
// turned by 45 degrees about its top-left spans about -7.07 to 7.07 in x and 0 to 14.14 in y.
void Node::globalBounds(glm::vec2& mn, glm::vec2& mx) const {
    glm::mat3 m = localToGlobalMatrix();
    glm::vec2 pts[4] = {{0, 0}, {width_, 0}, {0, height_}, {width_, height_}};
    mn = mx = glm::vec2(m * glm::vec3(pts[0], 1));
    for (auto& p : pts) {
        glm::vec2 g(m * glm::vec3(p, 1));
        mn = glm::min(mn, g);
        mx = glm::max(mx, g);
    }
}

void Node::dispose() {
    if (disposed_) return;
    // Set before anything else, so a call that comes back here during the removal returns at once.
    disposed_ = true;
    markDestroyed();
    for (auto& a : attachments_) a->markDestroyed();
    // When the parent is itself disposed, the node stays in the parent's child list. Otherwise the
    // ownership that removeChild gives back goes to Root::retire; dropping it here could delete
    // the node inside its own method.
    if (parent_ && !parent_->isDisposed()) {
        Component* p = parent_;
        Root::retire(p->removeChild(this));
    }
}

namespace {
float num(const Json& v, float def = 0) { return v.is_number() ? v.get<float>() : def; }
// A single number fills both values, so a "scale" of 2 means (2, 2). On any other form a and b
// stay untouched.
bool pair(const Json& v, float& a, float& b) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        a = v[0].get<float>();
        b = v[1].get<float>();
        return true;
    }
    if (v.is_number()) {
        a = b = v.get<float>();
        return true;
    }
    return false;
}
}  // namespace

// Returns false for an unknown name, which leaves the value unused. A malformed pair, coordinate
// or side length keeps the current value, while rotation falls back to 0 and alpha to 1. Visible
// and touchable are turned off only by an explicit false.
bool Node::setProperty(std::string_view key, const Json& v) {
    float a = 0, b = 0;
    if (key == "xy") {
        if (pair(v, a, b)) setXY(a, b);
    } else if (key == "x") {
        setX(num(v, x_));
    } else if (key == "y") {
        setY(num(v, y_));
    } else if (key == "size") {
        if (pair(v, a, b)) setSize(a, b);
    } else if (key == "width") {
        setWidth(num(v, width_));
    } else if (key == "height") {
        setHeight(num(v, height_));
    } else if (key == "pivot") {
        // Keeps the anchor flag, so "pivot" and "anchor" may come in either order.
        if (pair(v, a, b)) setPivot(a, b, pivotAsAnchor_);
    } else if (key == "anchor") {
        pivotAsAnchor_ = v.is_boolean() && v.get<bool>();
    } else if (key == "scale") {
        if (pair(v, a, b)) setScale(a, b);
    } else if (key == "rotation") {
        setRotation(num(v));
    } else if (key == "alpha") {
        setAlpha(num(v, 1));
    } else if (key == "visible") {
        setVisible(!v.is_boolean() || v.get<bool>());
    } else if (key == "touchable") {
        setTouchable(!v.is_boolean() || v.get<bool>());
    } else if (key == "grayed") {
        setGrayed(v.is_boolean() && v.get<bool>());
    } else if (key == "clickSound") {
        clickSound = v.is_string() ? v.get<std::string>() : "";
    } else if (key == "clickDeltaTime") {
        clickDeltaTime = num(v);
    } else {
        return false;
    }
    return true;
}

// Gives values in the form setProperty takes, and null for an unknown name.
Json Node::getProperty(std::string_view key) const {
    if (key == "xy") return Json::array({x_, y_});
    if (key == "x") return x_;
    if (key == "y") return y_;
    if (key == "size") return Json::array({width_, height_});
    if (key == "width") return width_;
    if (key == "height") return height_;
    if (key == "pivot") return Json::array({pivotX_, pivotY_});
    if (key == "anchor") return pivotAsAnchor_;
    if (key == "scale") return Json::array({scaleX_, scaleY_});
    if (key == "rotation") return rotation_;
    if (key == "alpha") return alpha_;
    if (key == "visible") return visible_;
    if (key == "touchable") return touchable_;
    if (key == "grayed") return grayed_;
    if (key == "clickSound") return clickSound;
    if (key == "clickDeltaTime") return clickDeltaTime;
    return nullptr;
}

// The defaults are read at the time of the call, so plain properties should be set before. With x
// 10 and alpha 1, page 1 setting x to 50 and page 2 setting alpha to 0.5, page 0 shows 10 and 1,
// page 1 shows 50 and 1, and page 2 shows 10 and 0.5.
void Node::addGear(Controller* c, std::vector<std::pair<int, Json>> pages) {
    if (!c) return;
    auto g = std::make_unique<Gear>();
    g->controller.reset(c);
    // The values the node has before any override are kept for pages that list nothing.
    for (auto& [page, props] : pages)
        for (auto it = props.begin(); it != props.end(); ++it)
            if (!g->defaults.contains(it.key())) g->defaults[it.key()] = getProperty(it.key());
    g->pages = std::move(pages);
    gears_.push_back(std::move(g));
    c->addGearTarget(this);
    // Applied at once, so the node matches the page that is already selected.
    applyGear(c);
}

void Node::applyGear(Controller* c) {
    for (auto& g : gears_) {
        if (g->controller.get() != c) continue;
        const Json* props = &g->defaults;
        // If a page index is listed twice, the last entry wins; an index not listed leaves the
        // defaults in place.
        for (auto& [page, p] : g->pages)
            if (page == c->selectedIndex()) props = &p;
        // Walks the defaults and not the page's own keys, so that whatever another page changed is
        // put back.
        for (auto it = g->defaults.begin(); it != g->defaults.end(); ++it) {
            auto found = props->find(it.key());
            setProperty(it.key(), found != props->end() ? *found : it.value());
        }
    }
}

}  // namespace engine::ui
