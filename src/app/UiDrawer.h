#pragma once
// Draws the UI tree over the scene: fills and rounded rectangles, graphs, images and loaders with
// textures, text lines in the CJK font, alpha, visibility, grayed nodes and clipped lists.
#include <glm/glm.hpp>
#include <map>
#include <memory>

#include "app/render/Renderer2D.h"
#include "app/render/TextCache.h"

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

  private:
    void drawNode(Renderer2D& r, engine::ui::Node* n, float alpha, bool grayed);
    GLuint textureFor(const std::shared_ptr<engine::ui::UITexture>& tex);
    void dropUnusedTextures();
    TextCache& text_;
    glm::mat3 base_{1.0f};  // design pixels to the target's pixels
    std::map<const engine::ui::UITexture*, std::pair<std::weak_ptr<engine::ui::UITexture>, GLuint>> textures_;
    int nodes_ = 0;
};
