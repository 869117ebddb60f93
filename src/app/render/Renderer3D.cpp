#include "app/render/Renderer3D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace {
const char* kLitVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in mat4 iModel;
layout(location=6) in vec4 iColor;
layout(location=7) in vec4 iExtra;
uniform mat4 uView; uniform mat4 uProj;
out vec3 vNormal; out vec4 vColor; out float vDepth; out float vUnlit;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vec4 viewPos = uView * world;
  gl_Position = uProj * viewPos;
  vNormal = normalize(mat3(transpose(inverse(iModel))) * aNormal);
  vColor = iColor;
  vUnlit = iExtra.x;
  vDepth = -viewPos.z;
})";
const char* kLitFs = R"(#version 330 core
in vec3 vNormal; in vec4 vColor; in float vDepth; in float vUnlit;
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform float uIntensity; uniform vec3 uAmbient;
uniform int uFog; uniform vec3 uFogColor; uniform float uFogStart; uniform float uFogEnd;
out vec4 frag;
void main() {
  float diff = max(dot(normalize(vNormal), -normalize(uLightDir)), 0.0);
  vec3 c = vUnlit > 0.5 ? vColor.rgb : vColor.rgb * (uAmbient + uLightColor * uIntensity * diff);
  if (uFog != 0) {
    float f = clamp((vDepth - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  frag = vec4(c, vColor.a);
})";
const char* kBoardVs = R"(#version 330 core
layout(location=0) in vec2 aCorner;
uniform mat4 uView; uniform mat4 uProj; uniform vec3 uCenter; uniform vec2 uSize;
out vec2 vUv; out float vDepth;
void main() {
  vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
  vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
  vec3 p = uCenter + right * (aCorner.x - 0.5) * uSize.x + up * (aCorner.y - 0.5) * uSize.y;
  vec4 viewPos = uView * vec4(p, 1.0);
  gl_Position = uProj * viewPos;
  vUv = vec2(aCorner.x, 1.0 - aCorner.y);
  vDepth = -viewPos.z;
})";
const char* kBoardFs = R"(#version 330 core
in vec2 vUv; in float vDepth;
uniform sampler2D uTex; uniform vec4 uColor;
uniform int uFog; uniform vec3 uFogColor; uniform float uFogStart; uniform float uFogEnd;
out vec4 frag;
void main() {
  vec4 c = texture(uTex, vUv) * uColor;
  if (c.a < 0.01) discard;
  if (uFog != 0) {
    float f = clamp((vDepth - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  frag = c;
})";

// Soft round quads: uMode 0 faces the camera (particles), 1 lies flat on the ground (shadows).
const char* kSoftVs = R"(#version 330 core
layout(location=0) in vec2 aCorner;
layout(location=1) in vec4 iPosSize;
layout(location=2) in vec4 iColor;
uniform mat4 uView; uniform mat4 uProj; uniform int uMode;
out vec2 vUv; out vec4 vColor; out float vDepth;
void main() {
  vec2 c = (aCorner - 0.5) * iPosSize.w;
  vec3 p;
  if (uMode == 0) {
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    p = iPosSize.xyz + right * c.x + up * c.y;
  } else {
    p = iPosSize.xyz + vec3(c.x, 0.0, c.y);
  }
  vec4 viewPos = uView * vec4(p, 1.0);
  gl_Position = uProj * viewPos;
  vUv = aCorner * 2.0 - 1.0;
  vColor = iColor;
  vDepth = -viewPos.z;
})";
const char* kSoftFs = R"(#version 330 core
in vec2 vUv; in vec4 vColor; in float vDepth;
uniform int uFog; uniform vec3 uFogColor; uniform float uFogStart; uniform float uFogEnd; uniform int uMode;
out vec4 frag;
void main() {
  float d = length(vUv);
  if (d >= 1.0) discard;
  float a = vColor.a * (uMode == 0 ? 1.0 - smoothstep(0.45, 1.0, d) : 1.0 - smoothstep(0.2, 1.0, d));
  vec3 c = vColor.rgb;
  if (uFog != 0) {
    float f = clamp((vDepth - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
    a *= 1.0 - f * (uMode == 0 ? 0.0 : 1.0);
  }
  frag = vec4(c, a);
})";

constexpr float kPi = 3.14159265358979f;

struct V {
    glm::vec3 p, n;
};

void addTri(std::vector<V>& out, V a, V b, V c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Unit meshes centred on the origin, size 1 (radius 0.5).
std::vector<V> makeBox() {
    std::vector<V> v;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto& f : n) {
        glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 w = glm::cross(f, u);
        glm::vec3 c = f * 0.5f;
        V a{c - u * 0.5f - w * 0.5f, f}, b{c + u * 0.5f - w * 0.5f, f}, d{c + u * 0.5f + w * 0.5f, f},
            e{c - u * 0.5f + w * 0.5f, f};
        addTri(v, a, b, d);
        addTri(v, a, d, e);
    }
    return v;
}

std::vector<V> makeSphere(int seg = 20, int rings = 12, float stretch = 0) {
    // stretch > 0 makes a capsule: hemispheres pulled apart by stretch along y.
    std::vector<V> v;
    auto at = [&](int r, int s) {
        float phi = kPi * r / rings, th = 2 * kPi * s / seg;
        glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
        glm::vec3 p = n * 0.5f;
        if (stretch > 0) p.y += (r <= rings / 2 ? stretch : -stretch);
        return V{p, n};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < seg; ++s) {
            V a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            addTri(v, a, c, b);
            addTri(v, a, d, c);
        }
        if (stretch > 0 && r == rings / 2 - 1) {
            for (int s = 0; s < seg; ++s) {
                V a = at(r + 1, s), d = at(r + 1, s + 1);
                V b = a, c = d;
                b.p.y -= 2 * stretch;
                c.p.y -= 2 * stretch;
                addTri(v, a, c, b);
                addTri(v, a, d, c);
            }
        }
    }
    return v;
}

std::vector<V> makeCylinder(int seg = 20) {
    std::vector<V> v;
    for (int s = 0; s < seg; ++s) {
        float a0 = 2 * kPi * s / seg, a1 = 2 * kPi * (s + 1) / seg;
        glm::vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        V b0{n0 * 0.5f + glm::vec3(0, -0.5f, 0), n0}, b1{n1 * 0.5f + glm::vec3(0, -0.5f, 0), n1};
        V t0{n0 * 0.5f + glm::vec3(0, 0.5f, 0), n0}, t1{n1 * 0.5f + glm::vec3(0, 0.5f, 0), n1};
        addTri(v, b0, t1, b1);
        addTri(v, b0, t0, t1);
        glm::vec3 up(0, 1, 0);
        addTri(v, V{{0, 0.5f, 0}, up}, V{t1.p, up}, V{t0.p, up});
        addTri(v, V{{0, -0.5f, 0}, -up}, V{b0.p, -up}, V{b1.p, -up});
    }
    return v;
}

std::vector<V> makePlane() {
    // Lies in x/z, facing +y.
    glm::vec3 n(0, 1, 0);
    V a{{-0.5f, 0, -0.5f}, n}, b{{0.5f, 0, -0.5f}, n}, c{{0.5f, 0, 0.5f}, n}, d{{-0.5f, 0, 0.5f}, n};
    std::vector<V> v;
    addTri(v, a, c, b);
    addTri(v, a, d, c);
    return v;
}

std::vector<V> makeQuad() {
    // Lies in x/y, facing -z (towards a camera looking along +z) and +z.
    std::vector<V> v;
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 n(0, 0, side);
        V a{{-0.5f, -0.5f, 0}, n}, b{{0.5f, -0.5f, 0}, n}, c{{0.5f, 0.5f, 0}, n}, d{{-0.5f, 0.5f, 0}, n};
        if (side > 0) {
            addTri(v, a, b, c);
            addTri(v, a, c, d);
        } else {
            addTri(v, a, c, b);
            addTri(v, a, d, c);
        }
    }
    return v;
}
}  // namespace

void Renderer3D::buildMesh(MeshKind kind) {
    std::vector<V> v;
    switch (kind) {
        case MeshKind::Box:
            v = makeBox();
            break;
        case MeshKind::Sphere:
            v = makeSphere();
            break;
        case MeshKind::Cylinder:
            v = makeCylinder();
            break;
        case MeshKind::Capsule:
            v = makeSphere(20, 12, 0.5f);
            break;
        case MeshKind::Plane:
            v = makePlane();
            break;
        case MeshKind::Quad:
            v = makeQuad();
            break;
        case MeshKind::Count:
            return;
    }
    Mesh& m = meshes_[static_cast<int>(kind)];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(V)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(sizeof(glm::vec3)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(sizeof(glm::vec4) * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(sizeof(glm::mat4)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(sizeof(glm::mat4) + sizeof(glm::vec4)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(v.size());
}

bool Renderer3D::init() {
    if (!lit_.build(kLitVs, kLitFs) || !board_.build(kBoardVs, kBoardFs) || !soft_.build(kSoftVs, kSoftFs))
        return false;
    glGenBuffers(1, &instanceVbo_);
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) buildMesh(static_cast<MeshKind>(k));
    const float corners[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &boardVao_);
    glGenBuffers(1, &boardVbo_);
    glBindVertexArray(boardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, boardVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Soft sprites: the same corners, one (position, size) and colour per instance.
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(SoftSprite), reinterpret_cast<void*>(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SoftSprite),
                          reinterpret_cast<void*>(offsetof(SoftSprite, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void Renderer3D::drawSprites(const SoftSprite* first, int count) {
    if (count <= 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(SoftSprite)), first, GL_STREAM_DRAW);
    glBindVertexArray(spriteVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    glBindVertexArray(0);
    ++drawCalls_;
}

void Renderer3D::fogUniforms(GlProgram& p, const SceneLighting& light) {
    glUniform1i(p.uniform("uFog"), light.fog ? 1 : 0);
    glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(light.fogColor));
    glUniform1f(p.uniform("uFogStart"), light.fogStart);
    glUniform1f(p.uniform("uFogEnd"), light.fogEnd);
}

void Renderer3D::drawBatch(MeshKind kind, const std::vector<Instance>& inst) {
    if (inst.empty()) return;
    Mesh& m = meshes_[static_cast<int>(kind)];
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(Instance)), inst.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(m.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(inst.size()));
    glBindVertexArray(0);
    ++drawCalls_;
}

void Renderer3D::draw(const glm::mat4& view, const glm::mat4& proj, const SceneLighting& light,
                      std::vector<DrawItem3D>& items, const SceneSprites& sprites,
                      const std::vector<Billboard>& boards, int vx, int vy, int vw, int vh) {
    drawCalls_ = 0;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    lit_.use();
    glUniformMatrix4fv(lit_.uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(lit_.uniform("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
    glUniform3fv(lit_.uniform("uLightDir"), 1, glm::value_ptr(light.lightDirection));
    glUniform3fv(lit_.uniform("uLightColor"), 1, glm::value_ptr(light.lightColor));
    glUniform1f(lit_.uniform("uIntensity"), light.lightIntensity);
    glUniform3fv(lit_.uniform("uAmbient"), 1, glm::value_ptr(light.ambient));
    fogUniforms(lit_, light);

    std::vector<Instance> batch[static_cast<int>(MeshKind::Count)];
    std::vector<const DrawItem3D*> translucent;
    for (auto& it : items) {
        if (it.color.a < 0.999f) {
            translucent.push_back(&it);
        } else {
            batch[static_cast<int>(it.kind)].push_back(Instance{it.model, it.color, glm::vec4(it.unlit ? 1 : 0, 0, 0, 0)});
        }
    }
    glDisable(GL_BLEND);
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) drawBatch(static_cast<MeshKind>(k), batch[k]);

    const bool anySprites = !sprites.shadows.empty() || !sprites.particles.empty();
    if (anySprites) {
        soft_.use();
        glUniformMatrix4fv(soft_.uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(soft_.uniform("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
        fogUniforms(soft_, light);
    }
    if (!sprites.shadows.empty()) {
        // On the ground, under whatever is translucent; lifted off the road by the depth offset.
        glUniform1i(soft_.uniform("uMode"), 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-2, -2);
        drawSprites(sprites.shadows.data(), static_cast<int>(sprites.shadows.size()));
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }
    if (anySprites) lit_.use();

    if (!translucent.empty()) {
        auto depth = [&](const DrawItem3D* d) { return (view * d->model[3]).z; };
        std::sort(translucent.begin(), translucent.end(),
                  [&](const DrawItem3D* a, const DrawItem3D* b) { return depth(a) < depth(b); });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Consecutive items of one kind still share a draw call.
        std::vector<Instance> run;
        MeshKind kind = MeshKind::Box;
        for (auto* d : translucent) {
            if (!run.empty() && d->kind != kind) {
                drawBatch(kind, run);
                run.clear();
            }
            kind = d->kind;
            run.push_back(Instance{d->model, d->color, glm::vec4(d->unlit ? 1 : 0, 0, 0, 0)});
        }
        drawBatch(kind, run);
        glDepthMask(GL_TRUE);
    }

    if (!sprites.particles.empty()) {
        // Each system in one draw, systems far to near by their first particle.
        soft_.use();
        glUniform1i(soft_.uniform("uMode"), 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        std::vector<int> starts(sprites.particleRuns.size());
        int at = 0;
        for (size_t i = 0; i < starts.size(); ++i) {
            starts[i] = at;
            at += sprites.particleRuns[i];
        }
        order_.resize(starts.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
        auto depth = [&](int i) {
            if (sprites.particleRuns[i] <= 0) return 0.0f;
            return (view * glm::vec4(sprites.particles[starts[i]].position, 1)).z;
        };
        std::sort(order_.begin(), order_.end(), [&](int a, int b) { return depth(a) < depth(b); });
        for (int i : order_) drawSprites(sprites.particles.data() + starts[i], sprites.particleRuns[i]);
        glDepthMask(GL_TRUE);
    }

    if (!boards.empty()) {
        board_.use();
        glUniformMatrix4fv(board_.uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(board_.uniform("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1i(board_.uniform("uTex"), 0);
        fogUniforms(board_, light);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(boardVao_);
        for (auto& b : boards) {
            if (!b.texture) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glUniform3fv(board_.uniform("uCenter"), 1, glm::value_ptr(b.position));
            glUniform2f(board_.uniform("uSize"), b.width, b.height);
            glUniform4fv(board_.uniform("uColor"), 1, glm::value_ptr(b.color));
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++drawCalls_;
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_DEPTH_TEST);
}
