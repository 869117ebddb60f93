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
    sceneDrawer_.draw(scene_, width, height);
    uiDrawer_.draw(ui_, width, height);
    drawCalls_ = scene_.drawCalls() + ui_.drawCalls();
}
