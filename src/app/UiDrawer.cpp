/*
 * Draws the UI tree depth first, parents before children, handing alpha and the grayed state down
 * the recursion. Both entry points drop stale textures, set base_, which maps design pixels to the
 * target, and call drawNode between the renderer's begin and end. Pictures are uploaded on first
 * use and cached per UITexture; text lines come from the shared TextCache. The cache work and the
 * drawing make GL calls, so they need a current context.
 */
#include "app/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Component.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Image.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"

using namespace engine::ui;

namespace {
// Gray keeps the perceived brightness: pure red (1, 0, 0) becomes 0.3 in each channel. Alpha is
// scaled by the inherited value and is not touched by graying.
glm::vec4 toVec(const Color& c, float alpha, bool grayed) {
    glm::vec4 v(c.r, c.g, c.b, c.a * alpha);
    if (grayed) {
        float l = 0.3f * v.r + 0.59f * v.g + 0.11f * v.b;
        v = glm::vec4(l, l, l, v.a);
    }
    return v;
}

// A filled rectangle with an optional outline drawn as a larger rectangle behind it.
void box(Renderer2D& r, const glm::mat3& m, float w, float h, const glm::vec4& fill, float radius, float line,
         const glm::vec4& lineColor) {
    if (line > 0 && lineColor.a > 0) {
        r.rect(m, w, h, lineColor, radius);
        glm::mat3 inset = m * glm::mat3(1, 0, 0, 0, 1, 0, line, line, 1);
        r.rect(inset, w - 2 * line, h - 2 * line, fill, std::max(0.0f, radius - line));
    } else {
        r.rect(m, w, h, fill, radius);
    }
}
}  // namespace

// Frees only the textures uploaded here, and the GL context must still be current when it runs.
UiDrawer::~UiDrawer() {
    for (auto& [k, v] : textures_) glDeleteTextures(1, &v.second);
}

GLuint UiDrawer::textureFor(const std::shared_ptr<UITexture>& tex) {
    // Returns 0, meaning nothing to draw, unless the buffer holds four bytes for each pixel. The
    // cast makes the product a size_t, so large sizes do not overflow an int.
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4)
        return 0;
    auto it = textures_.find(tex.get());
    // The key is a raw address, which a new texture can reuse after the old one is freed. The weak
    // pointer tells the two apart: when it has expired, the entry belongs to the dead object and
    // is replaced below. A live entry is returned as it is, so later changes to its pixels are not
    // uploaded.
    if (it != textures_.end() && !it->second.first.expired()) return it->second.second;
    if (it != textures_.end()) {
        glDeleteTextures(1, &it->second.second);
        textures_.erase(it);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[tex.get()] = {tex, id};
    return id;
}

void UiDrawer::dropUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.first.expired()) {
            glDeleteTextures(1, &it->second.second);
            // erase returns the following entry; advancing the erased iterator would be undefined.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiDrawer::draw(Renderer2D& r, int width, int height) {
    nodes_ = 0;
    dropUnusedTextures();
    base_ = glm::mat3(1.0f);
    Root& root = Root::instance();
    r.begin(static_cast<float>(width), static_cast<float>(height), 0, 0, width, height);
    drawNode(r, &root, 1.0f, false);
    r.end();
}

void UiDrawer::drawSubtree(Renderer2D& r, Node* node, int width, int height, float scale) {
    nodes_ = 0;
    dropUnusedTextures();
    // The inverse cancels the node's own placement, then the scale applies. For an unscaled node
    // at (100, 50) with scale 2, a point at (110, 60) goes to (10, 10) and ends at (20, 20).
    base_ = glm::mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1) * glm::inverse(node->localToGlobalMatrix());
    r.begin(static_cast<float>(width), static_cast<float>(height), 0, 0, width, height);
    drawNode(r, node, 1.0f, false);
    r.end();
    base_ = glm::mat3(1.0f);
}

void UiDrawer::drawNode(Renderer2D& r, Node* n, float parentAlpha, bool parentGrayed) {
    if (!n || n->isDisposed() || !n->effectiveVisible()) return;
    float alpha = parentAlpha * n->alpha();
    // 0.002 is about half a step of an 8-bit channel, so nothing visible is lost. The children are
    // skipped as well, because their alpha is multiplied by this one.
    if (alpha <= 0.002f) return;
    bool grayed = parentGrayed || n->grayed();
    glm::mat3 m = base_ * n->localToGlobalMatrix();
    float w = n->width(), h = n->height();
    ++nodes_;

    if (auto* g = dynamic_cast<Graph*>(n)) {
        if (g->shape() != GraphShape::None) {
            // An ellipse is drawn as a rectangle with its corners rounded by half the shorter
            // side: 40 x 40 gives a circle, 100 x 40 gives straight long sides with round ends.
            float radius = g->shape() == GraphShape::Ellipse ? std::min(w, h) / 2 : g->cornerRadius();
            box(r, m, w, h, toVec(g->fillColor(), alpha, grayed), radius, g->lineSize(),
                toVec(g->lineColor(), alpha, grayed));
        }
        return;
    }
    if (auto* img = dynamic_cast<Image*>(n)) {
        // Images without a texture file show their colour.
        if (img->texturePath().empty()) r.rect(m, w, h, toVec(img->color(), alpha, grayed));
        return;
    }
    if (auto* t = dynamic_cast<Text*>(n)) {
        const auto& lines = t->lines();
        if (lines.empty()) return;
        float scale = t->drawScale();
        // Glyphs are rasterised at the size they are drawn, at least 6 pixels. Two lines at 20 px
        // take 25 each, 50 in total; in a node 100 high they start at 25 for Middle and 50 for
        // Bottom.
        int px = std::max(6, static_cast<int>(std::lround(t->fontSize() * scale)));
        float lineH = px * 1.25f;
        float total = lineH * static_cast<float>(lines.size());
        float y0 = 0;
        if (t->verticalAlign() == TextVAlign::Middle) y0 = (h - total) / 2;
        if (t->verticalAlign() == TextVAlign::Bottom) y0 = h - total;
        glm::vec4 color = toVec(t->color(), alpha, grayed);
        glm::vec4 stroke = toVec(t->strokeColor(), alpha, grayed);
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& e = text_.get(lines[i], px, t->bold());
            // A line without a texture still keeps its slot, since ly is computed from the index.
            if (!e.texture) continue;
            float lw = static_cast<float>(e.width), lh = static_cast<float>(e.height);
            float x0 = 0;
            if (t->align() == TextAlign::Center) x0 = (w - lw) / 2;
            if (t->align() == TextAlign::Right) x0 = w - lw;
            float ly = y0 + lineH * static_cast<float>(i) + (lineH - lh) / 2;
            if (t->strokeSize() > 0) {
                float s = t->strokeSize();
                // The outline is four copies of the line, shifted left, right, up and down by s.
                // They have to be drawn before the coloured line, which covers their middle.
                const float off[4][2] = {{-s, 0}, {s, 0}, {0, -s}, {0, s}};
                for (auto& o : off) {
                    glm::mat3 sm = m * glm::mat3(1, 0, 0, 0, 1, 0, x0 + o[0], ly + o[1], 1);
                    r.image(sm, lw, lh, e.texture, stroke);
                }
            }
            glm::mat3 lm = m * glm::mat3(1, 0, 0, 0, 1, 0, x0, ly, 1);
            r.image(lm, lw, lh, e.texture, color);
        }
        return;
    }
    auto* c = dynamic_cast<Component*>(n);
    if (!c) return;
    if (c->fillColor()) {
        box(r, m, w, h, toVec(*c->fillColor(), alpha, grayed), c->cornerRadius(), c->lineSize(),
            toVec(c->lineColor(), alpha, grayed));
    }
    // There is no return after this block: a loader is also a component, so its children are drawn
    // over its picture below.
    if (auto* l = dynamic_cast<Loader*>(n)) {
        if (GLuint tex = textureFor(l->texture())) {
            r.image(m, w, h, tex, toVec(l->color(), alpha, grayed));
        } else if (l->url().rfind("ui://", 0) == 0 && !l->content() && l->texturePath().empty()) {
            // An image item without a picture shows its colour, rounded by its radius.
            box(r, m, w, h, toVec(l->color(), alpha, grayed), std::min(l->imageRadius(), std::min(w, h) / 2),
                0, glm::vec4(0));
        }
    }
    // Lists clip even when clipChildren is off. The same flag guards the pop after the children,
    // and no return may come between the two, or the clip would stay on for later nodes.
    bool clip = c->clipChildren() || dynamic_cast<List*>(n) != nullptr;
    if (clip) {
        glm::vec2 mn, mx;
        n->globalBounds(mn, mx);
        glm::vec3 a = base_ * glm::vec3(mn, 1), b = base_ * glm::vec3(mx, 1);
        // base_ may mirror the corners, so they are sorted again to keep the clip's width and
        // height from going negative.
        mn = glm::min(glm::vec2(a), glm::vec2(b));
        mx = glm::max(glm::vec2(a), glm::vec2(b));
        r.pushClip(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
    }
    for (auto& child : c->children()) drawNode(r, child.get(), alpha, grayed);
    if (clip) r.popClip();
}
