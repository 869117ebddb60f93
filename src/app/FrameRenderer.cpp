/*
 * Draws whole frames and can also paint a single UI node into a texture. draw() runs the scene,
 * the UI tree and the GUI labels in that order, so each lies over the one before, and sums their
 * draw calls. paintNode() uses the same UI drawer on a temporary framebuffer and puts the caller's
 * framebuffer and viewport back afterwards. init() must have succeeded before either is used.
 */
#include "app/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ImmediateGui.h"
#include "engine/ui/Node.h"

namespace {
const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

bool FrameRenderer::init() {
    // Without either renderer nothing can be drawn, so this fails; a missing font only costs the
    // text.
    if (!ui_.init() || !scene_.init()) return false;
    if (!text_.init(kFont)) engine::Log::warn("text will not be drawn: font missing");
    // Lets the UI drawer show scene objects hosted inside UI nodes. The callback keeps this
    // pointer, so the renderer must stay at its address while the drawer is in use.
    uiDrawer_.setHostDrawer(
        [this](const engine::SceneObject& o, float w, float h, const glm::ivec4& viewport,
               const glm::ivec4& scissor) { sceneDrawer_.drawHosted(scene_, o, w, h, viewport, scissor); });
    return true;
}

void FrameRenderer::draw(int width, int height) {
    sceneDrawer_.draw(scene_, width, height);
    uiDrawer_.draw(ui_, width, height);
    // Counted before the labels, which open another ui_ pass and add their own calls.
    drawCalls_ = scene_.drawCalls() + ui_.drawCalls();
    drawGuiLabels(width, height);
}

void FrameRenderer::drawGuiLabels(int width, int height) {
    engine::ImmediateGui::runPass();
    const auto& labels = engine::ImmediateGui::labels();
    if (labels.empty()) return;
    ui_.begin(static_cast<float>(width), static_cast<float>(height), 0, 0, width, height);
    for (const auto& l : labels) {
        // Font sizes below 6, including an unset 0, are drawn at 6.
        const auto& e = text_.get(l.text, std::max(6, l.style.fontSize), false);
        if (!e.texture) continue;
        // glm fills matrices by column, so the last three values are the translation to the
        // label's position.
        glm::mat3 m(1, 0, 0, 0, 1, 0, l.x, l.y, 1);
        ui_.image(m, static_cast<float>(e.width), static_cast<float>(e.height), e.texture, l.style.textColor);
    }
    ui_.end();
    drawCalls_ += ui_.drawCalls();
}

std::shared_ptr<engine::Texture> FrameRenderer::paintNode(engine::ui::Node* node, float scale) {
    // Written as !(scale > 0) so that a NaN scale is refused along with zero and negative ones.
    if (!node || node->isDisposed() || !(scale > 0)) return nullptr;
    // Sizes round to the nearest pixel: a width of 100.4 at scale 2 gives 201.
    int w = static_cast<int>(std::lround(node->width() * scale));
    int h = static_cast<int>(std::lround(node->height() * scale));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    // paintNode() can be called in the middle of a frame's work, so the current target and
    // viewport are remembered and restored below.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint fbo = 0, tex = 0;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    std::shared_ptr<engine::Texture> out;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Transparent black, so parts the node does not cover stay see-through in the texture.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        uiDrawer_.drawSubtree(ui_, node, w, h, scale);
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // GL rows run bottom-up; textures top-down.
        std::vector<uint8_t> rows(px.size());
        size_t row = static_cast<size_t>(w) * 4;
        // With h = 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
        for (int y = 0; y < h; ++y) std::copy_n(&px[(h - 1 - y) * row], row, &rows[y * row]);
        out = std::make_shared<engine::Texture>(w, h, std::move(rows));
    } else {
        engine::Log::warn("paintNode: no offscreen framebuffer");
    }
    // Runs on the failure path too, so both GL objects are freed whether or not a texture was
    // made.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteTextures(1, &tex);
    glDeleteFramebuffers(1, &fbo);
    return out;
}
