#pragma once
// Draws the UI tree over the scene: fills and rounded rectangles, graphs, images and loaders with
// textures, text lines in the CJK font, alpha, visibility, grayed nodes and clipped lists.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>

#include "app/render/Renderer2D.h"
#include "app/render/TextCache.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Node;
struct UITexture;
}  // namespace engine::ui

class UiDrawer {
  public:
    explicit UiDrawer(TextCache& text) : text_(text) {}
    ~UiDrawer();
    void draw(Renderer2D& r, int width, int height);
    // Draws one node and its children into a target of width x height pixels, the node's top-left
    // corner at the origin and its size multiplied by scale.
    void drawSubtree(Renderer2D& r, engine::ui::Node* node, int width, int height, float scale);
    int nodesDrawn() const { return nodes_; }

    // Draws the scene object a graph hosts: the graph's local size, where it lands on the drawable
    // (viewport) and the part of it left by the clipping (scissor), both in drawable pixels from the
    // bottom-left. Set by the frame renderer; without it hosted objects are not drawn.
    using HostDrawer = std::function<void(const engine::SceneObject& object, float localW, float localH,
                                          const glm::ivec4& viewport, const glm::ivec4& scissor)>;
    void setHostDrawer(HostDrawer d) { host_ = std::move(d); }

  private:
    void drawNode(Renderer2D& r, engine::ui::Node* n, float alpha, bool grayed);
    void drawHosted(Renderer2D& r, const glm::mat3& m, float w, float h, const engine::SceneObject& object);
    GLuint textureFor(const std::shared_ptr<engine::ui::UITexture>& tex);
    void dropUnusedTextures();
    TextCache& text_;
    glm::mat3 base_{1.0f};  // design pixels to the target's pixels
    std::map<const engine::ui::UITexture*, std::pair<std::weak_ptr<engine::ui::UITexture>, GLuint>> textures_;
    int nodes_ = 0;
    HostDrawer host_;
};
