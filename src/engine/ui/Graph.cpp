/*
 * Stores what shape to draw and with which colours and sizes, set either by the draw calls or by
 * layout properties. Keys not handled here go to Node.
 */
#include "engine/ui/Graph.h"

namespace engine::ui {

void Graph::drawRect(float lineSize, Color lineColor, Color fill, float cornerRadius) {
    shape_ = GraphShape::Rect;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
    fill_ = fill;
    radius_ = cornerRadius;
}

void Graph::drawEllipse(float lineSize, Color lineColor, Color fill) {
    shape_ = GraphShape::Ellipse;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
    fill_ = fill;
}

bool Graph::setProperty(std::string_view key, const Json& v) {
    auto color = [&](Color& c) {
        // A value that is not a string or does not parse leaves the current colour as it was.
        if (v.is_string()) c = Color::parse(v.get<std::string>()).value_or(c);
    };
    if (key == "shape") {
        std::string s = v.is_string() ? v.get<std::string>() : "";
        // Any other text, or a value that is not text, gives a rectangle.
        shape_ = s == "ellipse" ? GraphShape::Ellipse : s == "none" ? GraphShape::None : GraphShape::Rect;
    } else if (key == "fill") {
        color(fill_);
        // A fill makes an undrawn graph visible, so "fill" applied after shape "none" brings back
        // a rectangle.
        if (shape_ == GraphShape::None) shape_ = GraphShape::Rect;
    } else if (key == "radius") {
        radius_ = v.is_number() ? v.get<float>() : 0;
    } else if (key == "lineSize") {
        lineSize_ = v.is_number() ? v.get<float>() : 0;
    } else if (key == "lineColor") {
        color(lineColor_);
    } else {
        return Node::setProperty(key, v);
    }
    return true;
}

Json Graph::getProperty(std::string_view key) const {
    if (key == "fill") return fill_.hex();
    if (key == "radius") return radius_;
    return Node::getProperty(key);
}

}  // namespace engine::ui
