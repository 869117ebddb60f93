#pragma once
// A UI node with ordered children, controllers and transitions; the base of panels and widgets.
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Node.h"

namespace engine::ui {

class Controller;
class Transition;

class Component : public Node {
  public:
    Component() : Component(NodeKind::Component) {}
    ~Component() override;

    // Children: the last child is drawn on top. Adding takes ownership; a child moved from another
    // parent leaves it first.
    Node* addChild(std::unique_ptr<Node> child);
    Node* addChildAt(std::unique_ptr<Node> child, int index);
    template <typename T>
    T* add(std::unique_ptr<T> child) {
        return static_cast<T*>(addChild(std::unique_ptr<Node>(std::move(child))));
    }
    // Moves an existing child (of any parent) under this component.
    Node* adopt(Node* child, int index = -1);
    std::unique_ptr<Node> removeChild(Node* child);
    // Disposes every child.
    void removeChildren();
    int numChildren() const { return static_cast<int>(children_.size()); }
    Node* getChildAt(int index) const;
    int getChildIndex(const Node* child) const;
    void setChildIndex(Node* child, int index);

    // Depth-first search of all descendants by exact name, each child tested before its own children.
    Node* getChild(std::string_view name) const;
    template <typename T>
    T* getChildAs(std::string_view name) const {
        return dynamic_cast<T*>(getChild(name));
    }
    // A direct child by exact name.
    Node* getDirectChild(std::string_view name) const;

    // Controllers, by name or by index; null when missing.
    Controller* addController(std::unique_ptr<Controller> c);
    Controller* getController(std::string_view name) const;
    Controller* getControllerAt(int index) const;
    int numControllers() const { return static_cast<int>(controllers_.size()); }
    // The controller of this name here or on the nearest ancestor that has one.
    Controller* findControllerUpward(std::string_view name) const;

    Transition* addTransition(std::unique_ptr<Transition> t);
    Transition* getTransition(std::string_view name) const;
    int numTransitions() const { return static_cast<int>(transitions_.size()); }
    Transition* getTransitionAt(int index) const;

    // Drawing data: an optional filled, rounded background and whether children are clipped.
    const std::optional<Color>& fillColor() const { return fill_; }
    void setFillColor(std::optional<Color> c) { fill_ = c; }
    float cornerRadius() const { return radius_; }
    void setCornerRadius(float r) { radius_ = r; }
    float lineSize() const { return lineSize_; }
    const Color& lineColor() const { return lineColor_; }
    void setLine(float size, Color c) {
        lineSize_ = size;
        lineColor_ = c;
    }
    bool clipChildren() const { return clip_; }
    void setClipChildren(bool v) { clip_ = v; }
    // Whether the component's own area takes touches (children always can). Default: when it has a
    // background fill.
    bool opaque() const { return opaque_.value_or(fill_.has_value()); }
    void setOpaque(bool v) { opaque_ = v; }
    // Draw-call batching hint for the renderer.
    bool batching() const { return batching_; }
    void setBatching(bool v) { batching_ = v; }

    // Called by the object factory once the children, controllers and transitions of the package item
    // exist; widgets bind their children here.
    virtual void constructFromResource() {}

    void dispose() override;
    bool setProperty(std::string_view key, const Json& value) override;
    Json getProperty(std::string_view key) const override;
    void setGrayed(bool v) override;

    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  protected:
    explicit Component(NodeKind kind);
    // Called after a child joins or leaves (lists lay out their items).
    virtual void onChildrenChanged() {}

  private:
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    std::optional<Color> fill_;
    float radius_ = 0;
    float lineSize_ = 0;
    Color lineColor_{0, 0, 0, 1};
    bool clip_ = false;
    std::optional<bool> opaque_;
    bool batching_ = false;
};

}  // namespace engine::ui
