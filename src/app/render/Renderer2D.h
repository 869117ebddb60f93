#pragma once
// Batched 2D drawing in design pixels: solid and rounded rectangles, textured quads, tinted text
// textures, with a clip-rectangle stack.
#include <glm/glm.hpp>
#include <vector>

#include "app/render/GlProgram.h"

class Renderer2D {
  public:
    bool init();
    // Starts a frame: design size (the UI root) mapped onto the viewport of the drawable.
    void begin(float designW, float designH, int viewportX, int viewportY, int viewportW, int viewportH);
    // A filled rectangle with corners of the given radius; transform maps the rect's local space
    // (0..w, 0..h) to design pixels.
    void rect(const glm::mat3& transform, float w, float h, const glm::vec4& color, float radius = 0);
    // A textured rectangle; tint multiplies the texture; uv is (u0, v0, u1, v1).
    void image(const glm::mat3& transform, float w, float h, GLuint texture, const glm::vec4& tint,
               const glm::vec4& uv = glm::vec4(0, 0, 1, 1));
    // Clips to an axis-aligned rectangle in design pixels (intersected with the current one).
    void pushClip(float x, float y, float w, float h);
    void popClip();
    void end();
    // Draws what is batched and hands the GL state over (to another renderer); resume() takes it back.
    void suspend() { flush(); }
    void resume();
    // The current clip rectangle in design pixels (x0, y0, x1, y1); false when nothing clips.
    bool clip(glm::vec4& out) const {
        if (clips_.empty()) return false;
        out = clips_.back();
        return true;
    }
    // Design pixels to drawable pixels.
    glm::vec2 drawableScale() const { return glm::vec2(vpW_ / designW_, vpH_ / designH_); }
    glm::ivec2 viewportOrigin() const { return glm::ivec2(vpX_, vpY_); }
    int viewportHeight() const { return vpH_; }

    int drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hw, hh, radius, textured;
    };
    void quad(const glm::mat3& t, float w, float h, const glm::vec4& color, float radius, GLuint texture,
              const glm::vec4& uv);
    void flush();
    void applyClip();

    GlProgram program_;
    GLint designUniform_ = -1, texUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint white_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    float designW_ = 576, designH_ = 1024;
    int vpX_ = 0, vpY_ = 0, vpW_ = 576, vpH_ = 1024;
    std::vector<glm::vec4> clips_;
    int drawCalls_ = 0;
};
