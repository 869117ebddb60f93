#pragma once
// Draws one frame: the active scene through its camera, the UI tree on top, and last the labels of the
// immediate-mode GUI pass.
#include <memory>

#include "app/SceneDrawer.h"
#include "app/UiDrawer.h"
#include "app/Window.h"
#include "app/render/Renderer2D.h"
#include "app/render/Renderer3D.h"
#include "app/render/TextCache.h"
#include "engine/res/Texture.h"

class FrameRenderer {
  public:
    bool init();
    void draw(int width, int height);
    // Paints a UI node (and its children) into a new texture of its size times scale, offscreen;
    // null without a drawable node or framebuffer.
    std::shared_ptr<engine::Texture> paintNode(engine::ui::Node* node, float scale);
    int lastDrawCalls() const { return drawCalls_; }
    // What the last frame's scene drew (its triangles, instances, billboards, sprites, state changes)
    // and the draw calls of its UI and labels.
    const Renderer3D::Stats& lastSceneStats() const { return scene_.stats(); }
    int lastUiDrawCalls() const { return drawCalls_ - scene_.drawCalls(); }

  private:
    void drawGuiLabels(int width, int height);
    Renderer2D ui_;
    Renderer3D scene_;
    TextCache text_;
    SceneDrawer sceneDrawer_{text_};
    UiDrawer uiDrawer_{text_};
    int drawCalls_ = 0;
};
