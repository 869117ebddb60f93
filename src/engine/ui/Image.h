#pragma once
// An image: a package image item ("ui://pkg/item") or a texture key, tinted by a colour.
#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/Node.h"

namespace engine::ui {

class Image : public Node {
  public:
    Image() : Node(NodeKind::Image) {}

    // The image item URL or texture key as written in the layout.
    const std::string& src() const { return src_; }
    // Sets the source; a package image item also gives the file to draw and its colour.
    void setSrc(std::string src);
    // The texture file the renderer draws ("Assets/Game/fgui/<pkg>/<file>"); empty draws the colour.
    const std::string& texturePath() const { return texturePath_; }
    const Color& color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }

    bool setProperty(std::string_view key, const Json& value) override;
    Json getProperty(std::string_view key) const override;

  private:
    std::string src_;
    std::string texturePath_;
    Color color_{1, 1, 1, 1};
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine::ui
