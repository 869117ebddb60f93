#pragma once
// A drawn shape (rectangle, rounded rectangle, ellipse or nothing); also hosts a 3D object.
#include <optional>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Color.h"
#include "engine/ui/Node.h"

namespace engine::ui {

enum class GraphShape { None, Rect, Ellipse };

class Graph : public Node {
  public:
    Graph() : Node(NodeKind::Graph) {}

    GraphShape shape() const { return shape_; }
    const Color& fillColor() const { return fill_; }
    float cornerRadius() const { return radius_; }
    float lineSize() const { return lineSize_; }
    const Color& lineColor() const { return lineColor_; }
    void drawRect(float lineSize, Color lineColor, Color fill, float cornerRadius = 0);
    void drawEllipse(float lineSize, Color lineColor, Color fill);
    void clearGraphics() { shape_ = GraphShape::None; }

    // A 3D object shown in this node (placed by its owner); reads null once the object is gone.
    void setNativeObject(engine::Object* obj) { native_.reset(obj); }
    engine::Object* nativeObject() const { return native_.get(); }
    engine::SceneObject* nativeSceneObject() const {
        return dynamic_cast<engine::SceneObject*>(native_.get());
    }

    bool setProperty(std::string_view key, const Json& value) override;
    Json getProperty(std::string_view key) const override;

  private:
    GraphShape shape_ = GraphShape::None;
    Color fill_{1, 1, 1, 1};
    float radius_ = 0;
    float lineSize_ = 0;
    Color lineColor_{0, 0, 0, 1};
    WeakRef<engine::Object> native_;
};

}  // namespace engine::ui
