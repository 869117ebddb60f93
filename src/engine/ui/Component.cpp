/*
 * Holds the UI tree together: each component owns its children, controllers and transitions, while
 * parent links and most returned pointers are plain, non-owning ones. Adding and removing keep
 * children_ and the child's parent_ in step, and like reordering they then call onChildrenChanged
 * so that subclasses can react. Name lookups return the first match, so with duplicate names the
 * earlier entry wins. Disposal and graying are passed down to the children.
 */
#include "engine/ui/Component.h"

#include <algorithm>

#include "engine/ui/Controller.h"
#include "engine/ui/Root.h"
#include "engine/ui/Transition.h"

namespace engine::ui {

Component::Component(NodeKind kind) : Node(kind) {}
Component::~Component() = default;

Node* Component::addChild(std::unique_ptr<Node> child) { return addChildAt(std::move(child), numChildren()); }

Node* Component::addChildAt(std::unique_ptr<Node> child, int index) {
    if (!child || child.get() == this) return nullptr;
    Node* raw = child.get();
    // The caller's unique_ptr and the old parent's both point at this node here; releasing the
    // second leaves one owner and avoids a double delete.
    if (raw->parent_) {
        // Keep ownership sane: a node owned elsewhere is moved, not shared.
        auto mine = raw->parent_->removeChild(raw);
        (void)mine.release();
    }
    // Clamped after the removal, since leaving this same parent shortens the list.
    index = std::clamp(index, 0, numChildren());
    raw->parent_ = this;
    children_.insert(children_.begin() + index, std::move(child));
    onChildrenChanged();
    return raw;
}

Node* Component::adopt(Node* child, int index) {
    // Refusing an ancestor of this component keeps the tree free of cycles.
    if (!child || child == this || child->isAncestorOf(this)) return nullptr;
    if (child->parent_ == this) {
        // A negative index keeps the place of a child already here, but appends one that comes
        // from another parent.
        if (index >= 0) setChildIndex(child, index);
        return child;
    }
    if (!child->parent_) return nullptr;  // a parentless node is owned by whoever made it
    auto owned = child->parent_->removeChild(child);
    return addChildAt(std::move(owned), index < 0 ? numChildren() : index);
}

std::unique_ptr<Node> Component::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Ownership passes to the caller; dropping the result destroys the node.
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    onChildrenChanged();
    return out;
}

void Component::removeChildren() {
    // Works from the back and looks at the list afresh each round, because dispose may itself take
    // the child out.
    while (!children_.empty()) {
        Node* last = children_.back().get();
        last->dispose();
        // A subclass that forgot the base dispose still leaves.
        if (!children_.empty() && children_.back().get() == last) Root::retire(removeChild(last));
    }
}

Node* Component::getChildAt(int index) const {
    return index >= 0 && index < numChildren() ? children_[index].get() : nullptr;
}

int Component::getChildIndex(const Node* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void Component::setChildIndex(Node* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return;
    auto owned = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    // The index counts positions after the removal: in A, B, C, moving A to 2 leaves B, C and
    // inserts at 2, giving B, C, A.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(owned));
    onChildrenChanged();
}

Node* Component::getChild(std::string_view name) const {
    for (auto& c : children_) {
        // A nested match in an earlier child wins over a direct child further on; getDirectChild
        // avoids that.
        if (c->name() == name) return c.get();
        if (auto* comp = dynamic_cast<Component*>(c.get()))
            if (Node* found = comp->getChild(name)) return found;
    }
    return nullptr;
}

Node* Component::getDirectChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Controller* Component::addController(std::unique_ptr<Controller> c) {
    if (!c) return nullptr;
    c->setOwner(this);
    controllers_.push_back(std::move(c));
    return controllers_.back().get();
}

Controller* Component::getController(std::string_view name) const {
    for (auto& c : controllers_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Controller* Component::getControllerAt(int index) const {
    return index >= 0 && index < numControllers() ? controllers_[index].get() : nullptr;
}

Controller* Component::findControllerUpward(std::string_view name) const {
    for (const Component* c = this; c; c = c->parent())
        if (Controller* found = c->getController(name)) return found;
    return nullptr;
}

Transition* Component::addTransition(std::unique_ptr<Transition> t) {
    if (!t) return nullptr;
    t->setOwner(this);
    transitions_.push_back(std::move(t));
    return transitions_.back().get();
}

Transition* Component::getTransition(std::string_view name) const {
    for (auto& t : transitions_)
        if (t->name() == name) return t.get();
    return nullptr;
}

Transition* Component::getTransitionAt(int index) const {
    return index >= 0 && index < numTransitions() ? transitions_[index].get() : nullptr;
}

void Component::dispose() {
    // A second call does nothing. Transitions are stopped before the base dispose runs.
    if (isDisposed()) return;
    for (auto& t : transitions_) t->stop(false, false);
    Node::dispose();
    for (auto& c : children_) c->dispose();
}

void Component::setGrayed(bool v) {
    Node::setGrayed(v);
    // Passes the same value to each child, so ungraying here also ungrays a child that was grayed
    // on its own.
    for (auto& c : children_) c->setGrayed(v);
}

bool Component::setProperty(std::string_view key, const Json& v) {
    if (key == "fill") {
        // A non-string, or text that fails to parse, removes the fill, which also stops the
        // component's own area from taking touches unless opaque was set.
        fill_ = v.is_string() ? Color::parse(v.get<std::string>()) : std::nullopt;
    } else if (key == "radius") {
        radius_ = v.is_number() ? v.get<float>() : 0;
    } else if (key == "lineSize") {
        lineSize_ = v.is_number() ? v.get<float>() : 0;
    } else if (key == "lineColor") {
        // Unlike fill, bad input keeps the current colour.
        lineColor_ = v.is_string() ? Color::parse(v.get<std::string>()).value_or(lineColor_) : lineColor_;
    } else if (key == "clip") {
        clip_ = v.is_boolean() && v.get<bool>();
    } else if (key == "opaque") {
        if (v.is_boolean()) opaque_ = v.get<bool>();
    } else {
        return Node::setProperty(key, v);
    }
    return true;
}

Json Component::getProperty(std::string_view key) const {
    // Null stands for no fill, and setProperty reads null back the same way.
    if (key == "fill") return fill_ ? Json(fill_->hex()) : Json(nullptr);
    if (key == "radius") return radius_;
    if (key == "clip") return clip_;
    if (key == "opaque") return opaque();
    return Node::getProperty(key);
}

}  // namespace engine::ui
