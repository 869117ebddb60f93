#pragma once
// A compiled and linked shader program.
#include <string>

#include "app/render/Gl.h"

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages; false (with a logged reason) when either fails.
    bool build(const char* vertexSrc, const char* fragmentSrc);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

  private:
    GLuint id_ = 0;
};
