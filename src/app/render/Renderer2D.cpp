/*
 * Collects quads as transformed vertices on the CPU and sends them to GL in one draw call for as
 * long as texture and clip stay the same. rect() and image() both end in quad(), which flushes the
 * batch when the texture changes; pushClip() and popClip() flush before the scissor moves. init()
 * must succeed first, then a frame runs from begin() to end(), and another renderer may draw
 * between suspend() and resume(). With no depth test, later calls paint over earlier ones.
 */
#include "app/render/Renderer2D.h"

#include <algorithm>
#include <cstddef>

namespace {
// Design pixels count y downwards and clip space upwards, hence the negated y: with a 576 x 1024
// design, (0, 0) lands on (-1, 1), the top left.
const char* kVs = R"(#version 330 core
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUv;
layout(location=2) in vec4 aColor;
layout(location=3) in vec4 aLocal;
layout(location=4) in vec2 aExtra;
uniform vec2 uDesign;
out vec2 vUv; out vec4 vColor; out vec4 vLocal; out vec2 vExtra;
void main() {
  vec2 p = aPos / uDesign * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
  vUv = aUv; vColor = aColor; vLocal = aLocal; vExtra = aExtra;
})";
// For a positive radius, d is the signed distance to the rounded outline, negative inside: alpha
// runs from 1 at d = -0.5 through 0.5 on the edge to 0 at d = 0.5. Radius 0 skips this and keeps
// the whole rectangle.
const char* kFs = R"(#version 330 core
in vec2 vUv; in vec4 vColor; in vec4 vLocal; in vec2 vExtra;
uniform sampler2D uTex;
out vec4 frag;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  float r = vExtra.x;
  if (r > 0.0) {
    vec2 q = abs(vLocal.xy) - vLocal.zw + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (c.a <= 0.001) discard;
  frag = c;
})";
}  // namespace

bool Renderer2D::init() {
    if (!program_.build(kVs, kFs)) return false;
    designUniform_ = program_.uniform("uDesign");
    texUniform_ = program_.uniform("uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attr = [](GLuint idx, int n, size_t off) {
        glEnableVertexAttribArray(idx);
        glVertexAttribPointer(idx, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(off));
    };
    attr(0, 2, offsetof(Vertex, x));
    attr(1, 2, offsetof(Vertex, u));
    attr(2, 4, offsetof(Vertex, r));
    attr(3, 4, offsetof(Vertex, lx));
    attr(4, 2, offsetof(Vertex, radius));
    glBindVertexArray(0);
    // Multiplying by a white texel leaves the vertex colour unchanged, so plain rectangles share
    // the shader with images.
    unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void Renderer2D::begin(float designW, float designH, int vx, int vy, int vw, int vh) {
    designW_ = designW;
    designH_ = designH;
    vpX_ = vx;
    vpY_ = vy;
    vpW_ = vw;
    vpH_ = vh;
    drawCalls_ = 0;
    clips_.clear();
    vertices_.clear();
    texture_ = white_;
    glViewport(vx, vy, vw, vh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
}

// Unlike begin(), this keeps the clip stack and the draw count. Program, texture and buffers need
// no restoring because flush() binds them itself.
void Renderer2D::resume() {
    glViewport(vpX_, vpY_, vpW_, vpH_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    applyClip();
}

void Renderer2D::quad(const glm::mat3& t, float w, float h, const glm::vec4& c, float radius, GLuint texture,
                      const glm::vec4& uv) {
    if (c.a <= 0.001f || w <= 0 || h <= 0) return;
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
    float hw = w / 2, hh = h / 2;
    // A corner can't exceed half the shorter side: a 100 x 20 bar with radius 50 gets 10, fully
    // round ends.
    float rad = std::min(radius, std::min(hw, hh));
    const float cx[4] = {0, w, w, 0};
    const float cy[4] = {0, 0, h, h};
    const float cu[4] = {uv.x, uv.z, uv.z, uv.x};
    const float cv[4] = {uv.y, uv.y, uv.w, uv.w};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec3 p = t * glm::vec3(cx[i], cy[i], 1);
        v[i] = Vertex{p.x, p.y, cu[i], cv[i], c.r, c.g, c.b, c.a, cx[i] - hw, cy[i] - hh, hw, hh, rad, 0};
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) vertices_.push_back(v[i]);
}

void Renderer2D::rect(const glm::mat3& t, float w, float h, const glm::vec4& color, float radius) {
    quad(t, w, h, color, radius, white_, glm::vec4(0, 0, 1, 1));
}

void Renderer2D::image(const glm::mat3& t, float w, float h, GLuint texture, const glm::vec4& tint,
                       const glm::vec4& uv) {
    quad(t, w, h, tint, 0, texture ? texture : white_, uv);
}

void Renderer2D::pushClip(float x, float y, float w, float h) {
    glm::vec4 r(x, y, x + w, y + h);
    if (!clips_.empty()) {
        const glm::vec4& p = clips_.back();
        r = glm::vec4(std::max(r.x, p.x), std::max(r.y, p.y), std::min(r.z, p.z), std::min(r.w, p.w));
    }
    // What is batched belongs to the old clip, so it must be drawn before the scissor changes.
    flush();
    clips_.push_back(r);
    applyClip();
}

void Renderer2D::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer2D::applyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const glm::vec4& r = clips_.back();
    // GL's scissor counts y from the bottom. At scale 2 in a 2048 high viewport at y 0, a clip
    // from y 100 to 300 covers rows 200 to 600 from the top, so y0 is 1448 and the height 400.
    float sx = vpW_ / designW_, sy = vpH_ / designH_;
    int x0 = vpX_ + static_cast<int>(r.x * sx);
    int x1 = vpX_ + static_cast<int>(r.z * sx);
    int yTop = static_cast<int>(r.y * sy), yBottom = static_cast<int>(r.w * sy);
    int y0 = vpY_ + (vpH_ - yBottom);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, yBottom - yTop));
}

void Renderer2D::flush() {
    if (vertices_.empty()) return;
    program_.use();
    glUniform2f(designUniform_, designW_, designH_);
    glUniform1i(texUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

void Renderer2D::end() {
    flush();
    glDisable(GL_SCISSOR_TEST);
}
