#include "app/FrameRenderer.h"

#include "engine/core/Log.h"

namespace {
const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

bool FrameRenderer::init() {
    if (!ui_.init() || !scene_.init()) return false;
    if (!text_.init(kFont)) engine::Log::warn("text will not be drawn: font missing");
    return true;
}

void FrameRenderer::draw(int width, int height) {
    std::vector<DrawItem3D> items;
    std::vector<Billboard> boards;
    SceneLighting light;
    glm::mat4 view(1.0f), proj(1.0f);
    scene_.draw(view, proj, light, items, boards, 0, 0, width, height);
    ui_.begin(576, 1024, 0, 0, width, height);
    ui_.end();
    drawCalls_ = scene_.drawCalls() + ui_.drawCalls();
}

void FrameRenderer::onWindowEvent(const WindowEvent&, int, int) {}
