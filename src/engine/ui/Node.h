#pragma once
// Base of every UI object: name, geometry, visibility, events, controller overrides and the six
// per-object fields the game keeps on every node.
#include <any>
#include <array>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventListeners.h"

namespace engine::ui {

class Component;
class Controller;
class Group;
class Root;
using Json = nlohmann::ordered_json;

enum class NodeKind {
    Component,
    Button,
    Text,
    RichText,
    TextInput,
    Image,
    Graph,
    Loader,
    List,
    Group,
    ProgressBar,
    Slider,
    ComboBox
};

class Node : public engine::Object {
  public:
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // The package item URL this node was built from ("ui://pkg/Item"); empty for inline nodes.
    const std::string& resourceUrl() const { return resourceUrl_; }
    void setResourceUrl(std::string u) { resourceUrl_ = std::move(u); }

    Component* parent() const { return parent_; }
    // The UI root above this node, or null when it is not on stage.
    Root* root() const;
    bool onStage() const { return root() != nullptr; }
    bool isAncestorOf(const Node* n) const;

    // Geometry, in the parent's units. (x, y) is the top-left corner, or the pivot when pivotAsAnchor.
    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float v) { setXY(v, y_); }
    void setY(float v) { setXY(x_, v); }
    virtual void setXY(float x, float y);
    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float w) { setSize(w, height_); }
    void setHeight(float h) { setSize(width_, h); }
    void setSize(float w, float h);
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    void setPivot(float px, float py, bool asAnchor = false);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float sx, float sy);
    void setScaleX(float v) { setScale(v, scaleY_); }
    void setScaleY(float v) { setScale(scaleX_, v); }
    float rotation() const { return rotation_; }  // degrees, clockwise on screen
    void setRotation(float deg) { rotation_ = deg; }
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }
    bool grayed() const { return grayed_; }
    virtual void setGrayed(bool v) { grayed_ = v; }
    Group* group() const;
    void setGroup(Group* g);
    // Visible itself and through its group (ancestors are not considered).
    bool effectiveVisible() const;

    // The game's own per-object fields; the toolkit never reads them.
    float clickDeltaTime = 0;
    std::string clickSound;
    bool hasOriginPos = false;
    float originX = 0;
    float originY = 0;
    std::any kvData;

    // Transforms. "Global" is stage space: screen pixels, origin top-left.
    glm::mat3 localToParentMatrix() const;
    glm::mat3 localToGlobalMatrix() const;
    glm::vec2 localToGlobal(glm::vec2 p) const;
    glm::vec2 globalToLocal(glm::vec2 p) const;
    // "Root" space: the design units of the UI root (576 wide on a phone).
    glm::vec2 localToRoot(glm::vec2 p) const;
    glm::vec2 rootToLocal(glm::vec2 p) const;
    bool containsLocal(glm::vec2 p) const;

    // Events.
    EventListeners& listeners(EventType t) { return listeners_[static_cast<int>(t)]; }
    EventListeners& onClick() { return listeners(EventType::Click); }
    EventListeners& onTouchBegin() { return listeners(EventType::TouchBegin); }
    EventListeners& onTouchMove() { return listeners(EventType::TouchMove); }
    EventListeners& onTouchEnd() { return listeners(EventType::TouchEnd); }
    EventListeners& onRollOver() { return listeners(EventType::RollOver); }
    EventListeners& onRollOut() { return listeners(EventType::RollOut); }
    EventListeners& onChanged() { return listeners(EventType::Changed); }
    void clearAllListeners() {
        for (auto& l : listeners_) l.clear();
    }
    // Kind-specific reaction to pointer events, run before the listeners (button press state,
    // list scrolling, slider drag); not affected by clearing the listener lists.
    virtual void handleEvent(Event& e) {}

    // Disposes the node (and its subtree): weak refs read null at once, the node leaves its parent
    // and is deleted at the end of the frame. Subclasses call the base first.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Sets one layout property ("xy", "size", "alpha", "text", ...). False when the key is unknown.
    virtual bool setProperty(std::string_view key, const Json& value);
    // Reads the current value of a property that setProperty accepts (for controller overrides).
    virtual Json getProperty(std::string_view key) const;
    // Controller overrides: per page of the controller, a set of properties.
    void addGear(Controller* c, std::vector<std::pair<int, Json>> pages);
    void applyGear(Controller* c);

    // Objects that live as long as the node (press feedback, click bindings); weak refs to them read
    // null once the node is disposed.
    template <typename T>
    T* attach(std::unique_ptr<T> obj) {
        T* raw = obj.get();
        if (raw) attachments_.push_back(std::move(obj));
        return raw;
    }
    template <typename T>
    T* findAttachment() const {
        for (auto& a : attachments_)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }

    // Bounding box of the node in stage space.
    void globalBounds(glm::vec2& min, glm::vec2& max) const;

  protected:
    explicit Node(NodeKind kind);
    virtual void onSizeChanged() {}

  private:
    friend class Component;
    struct Gear;
    NodeKind kind_;
    std::string name_;
    std::string resourceUrl_;
    Component* parent_ = nullptr;
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    float pivotX_ = 0, pivotY_ = 0;
    bool pivotAsAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true, grayed_ = false, disposed_ = false;
    WeakRef<Group> group_;
    std::array<EventListeners, static_cast<int>(EventType::Count)> listeners_;
    std::vector<std::unique_ptr<Gear>> gears_;
    std::vector<std::unique_ptr<engine::Object>> attachments_;
};

// Reads a typed node out of a lookup: null when missing or of another type.
template <typename T>
T* as(Node* n) {
    return dynamic_cast<T*>(n);
}

}  // namespace engine::ui
