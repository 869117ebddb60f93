/*
 * Draws a 3D scene of instanced primitive meshes, soft round sprites and textured billboards, with
 * one directional light and linear fog. draw() clears colour and depth first, drawOverlay() only
 * the depth inside its scissor; both then go through drawContent(). There queue() culls the items,
 * picks their level of detail and splits them into opaque and translucent lists, and the passes
 * follow in a fixed order: opaque, shadows, translucent, particles, billboards. Everything after
 * the opaque pass tests depth without writing it, so that order decides what blends over what.
 * init() must have succeeded before any drawing.
 */
#include "app/render/Renderer3D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace {
// Lit per vertex (the normal through the model's cofactor matrix); fogged per fragment.
const char* kLitVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in mat4 iModel;
layout(location=6) in vec4 iColor;
layout(location=7) in vec4 iExtra;
uniform mat4 uViewProj; uniform vec4 uViewZ;
uniform vec3 uToLight; uniform vec3 uLight; uniform vec3 uAmbient;
out vec4 vColor; out float vDepth;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vDepth = -dot(uViewZ, world);
  mat3 m = mat3(iModel);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = normalize(cof * aNormal) * (dot(m[0], cof[0]) < 0.0 ? -1.0 : 1.0);
  float diff = max(dot(n, uToLight), 0.0);
  vec3 c = iExtra.x > 0.5 ? iColor.rgb : iColor.rgb * (uAmbient + uLight * diff);
  vColor = vec4(c, iColor.a);
})";
// Fog changes only the colour, not the alpha: a translucent item far away turns fog-coloured but
// stays as translucent as it was.
const char* kLitFs = R"(#version 330 core
in vec4 vColor; in float vDepth;
uniform vec3 uFogColor; uniform float uFogStart; uniform float uFogScale;
out vec4 frag;
void main() {
  float f = clamp((vDepth - uFogStart) * uFogScale, 0.0, 1.0);
  frag = vec4(mix(vColor.rgb, uFogColor, f), vColor.a);
})";
// The first two rows of the view matrix are the camera's right and up in world space, so the quad
// built from them always faces the screen. The v coordinate is flipped: the top edge of the board
// samples v = 0.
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
// Nearly transparent texels are dropped before the fog, so the empty parts of a texture don't turn
// into a fog-coloured rectangle.
const char* kBoardFs = R"(#version 330 core
in vec2 vUv; in float vDepth;
uniform sampler2D uTex; uniform vec4 uColor;
uniform vec3 uFogColor; uniform float uFogStart; uniform float uFogScale;
out vec4 frag;
void main() {
  vec4 c = texture(uTex, vUv) * uColor;
  if (c.a < 0.01) discard;
  float f = clamp((vDepth - uFogStart) * uFogScale, 0.0, 1.0);
  c.rgb = mix(c.rgb, uFogColor, f);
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
// vUv runs from -1 to 1, so d is 0 in the middle and 1 on the inscribed circle, beyond which
// nothing is drawn. Particles are solid out to 0.45 and shadows out to 0.2 before they soften.
// Shadows also lose their alpha with the fog, since a fog-coloured patch would otherwise show on
// the ground.
const char* kSoftFs = R"(#version 330 core
in vec2 vUv; in vec4 vColor; in float vDepth;
uniform vec3 uFogColor; uniform float uFogStart; uniform float uFogScale; uniform int uMode;
out vec4 frag;
void main() {
  float d = length(vUv);
  if (d >= 1.0) discard;
  float a = vColor.a * (uMode == 0 ? 1.0 - smoothstep(0.45, 1.0, d) : 1.0 - smoothstep(0.2, 1.0, d));
  float f = clamp((vDepth - uFogStart) * uFogScale, 0.0, 1.0);
  a *= 1.0 - f * (uMode == 0 ? 0.0 : 1.0);
  frag = vec4(mix(vColor.rgb, uFogColor, f), a);
})";

}  // namespace

namespace {
constexpr int kKinds = static_cast<int>(MeshKind::Count);

// Scales a plane so that its dot product with a point is a distance in world units, which queue()
// compares with a radius. A plane without a normal is passed on unscaled rather than divided by
// zero.
glm::vec4 normalizedPlane(const glm::vec4& p) {
    float l = glm::length(glm::vec3(p));
    return l > 0 ? p / l : p;
}
}  // namespace

// Uploads one mesh and records its complete vertex layout in a VAO. instanceVbo_ must already
// exist, because the attribute pointers remember the buffer bound at the time they are set.
void Renderer3D::buildMesh(MeshKind kind, int level) {
    MeshShape shape = makeShape(kind, level);
    Mesh& m = meshes_[static_cast<int>(kind)][level];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shape.vertices.size() * sizeof(MeshVertex)),
                 shape.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the VAO's state, so it has to be made while m.vao is
    // bound and stay until the VAO is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shape.indices.size() * sizeof(uint16_t)),
                 shape.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, n)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A mat4 attribute takes four consecutive locations, one per column: columns 0 to 3 go to
    // locations 2 to 5 at byte offsets 0, 16, 32 and 48. The divisor of 1 advances them once per
    // instance instead of once per vertex.
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(sizeof(glm::vec4) * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    glEnableVertexAttribArray(6);
    // The colour follows the 64 bytes of the matrix and the extra vector starts at byte 80; a
    // change to Instance must be matched here and in the shader's locations.
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(sizeof(glm::mat4)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(sizeof(glm::mat4) + sizeof(glm::vec4)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(shape.indices.size());
}

// Builds the shaders before any buffer, so a failure returns with no mesh or sprite buffers made.
bool Renderer3D::init() {
    if (!lit_.build(kLitVs, kLitFs) || !board_.build(kBoardVs, kBoardFs) || !soft_.build(kSoftVs, kSoftFs))
        return false;
    // Filled by position: the order of these lookups must follow the order of the struct's fields.
    litU_ = {lit_.uniform("uViewProj"), lit_.uniform("uViewZ"),   lit_.uniform("uToLight"),
             lit_.uniform("uLight"),    lit_.uniform("uAmbient"), lit_.uniform("uFogColor"),
             lit_.uniform("uFogStart"), lit_.uniform("uFogScale")};
    // Both programs go through the same list of names. One that a program lacks, such as uMode in
    // the board shader, gives location -1, which GL ignores when it is set.
    for (GlProgram* p : {&board_, &soft_}) {
        Uniforms& u = p == &board_ ? boardU_ : softU_;
        u.view = p->uniform("uView");
        u.proj = p->uniform("uProj");
        u.fogColor = p->uniform("uFogColor");
        u.fogStart = p->uniform("uFogStart");
        u.fogScale = p->uniform("uFogScale");
        u.mode = p->uniform("uMode");
        u.tex = p->uniform("uTex");
        u.center = p->uniform("uCenter");
        u.size = p->uniform("uSize");
        u.color = p->uniform("uColor");
    }
    // Made before the meshes, since each mesh's VAO takes its instance attributes from this
    // buffer.
    glGenBuffers(1, &instanceVbo_);
    for (int k = 0; k < kKinds; ++k) {
        for (int level = 0; level < levelCount(static_cast<MeshKind>(k)); ++level)
            buildMesh(static_cast<MeshKind>(k), level);
    }
    // Two triangles covering the unit square; the shaders centre it by subtracting 0.5 or stretch
    // it to -1..1.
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
    // boardVbo_ is still the bound array buffer here, as binding a VAO doesn't change that
    // binding. This is how the sprites come to share the corners, so spriteVbo_ may only be bound
    // afterwards.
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

// Draws count sprites with one instanced call, six corner vertices each. The caller has to have
// soft_ in use and the mode, blending and depth state set.
void Renderer3D::drawSprites(const SoftSprite* first, int count) {
    if (count <= 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(SoftSprite)), first, GL_STREAM_DRAW);
    glBindVertexArray(spriteVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    glBindVertexArray(0);
    ++drawCalls_;
    stats_.sprites += count;
    stats_.triangles += 2L * count;
}

void Renderer3D::fogUniforms(GLint color, GLint start, GLint scale, const SceneLighting& light) {
    // Without fog the factor is 0 everywhere.
    glUniform3fv(color, 1, glm::value_ptr(light.fogColor));
    // The scale turns the distance past the start into a factor: with fog from 10 to 60 it is
    // 0.02, so depth 35 gives 0.5. The lower limit of 0.001 keeps an empty or reversed range from
    // dividing by zero or going negative.
    glUniform1f(start, light.fog ? light.fogStart : 0.0f);
    glUniform1f(scale, light.fog ? 1.0f / std::max(light.fogEnd - light.fogStart, 0.001f) : 0.0f);
}

// Replaces the contents of the shared instance buffer and draws m once per entry. The VAO refers
// to the buffer, not to its contents, so the new data is picked up without setting the attributes
// again. Program, culling and blending are the caller's.
void Renderer3D::drawBatch(const Mesh& m, const std::vector<Instance>& inst) {
    if (inst.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(Instance)), inst.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(inst.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    stats_.instances += static_cast<int>(inst.size());
    stats_.triangles += static_cast<long>(m.count / 3) * static_cast<long>(inst.size());
}

// Fills opaque_ and translucent_ with what may be visible. The entries point into items, so that
// vector must not be resized or reordered until drawContent() has finished with them.
void Renderer3D::queue(const glm::mat4& view, const glm::mat4& proj, const SceneLighting& light,
                       const std::vector<DrawItem3D>& items, glm::vec2 viewport) {
    opaque_.clear();
    translucent_.clear();
    culled_ = 0;
    glm::mat4 clip = proj * view;
    glm::vec4 planes[6];
    // A point is visible when -w <= x, y, z <= w in clip space. Each bound is a plane made from
    // the rows of the clip matrix: w + row >= 0 on one side and w - row >= 0 on the other. In
    // world space the planes point inwards.
    for (int i = 0; i < 3; ++i) {
        glm::vec4 row(clip[0][i], clip[1][i], clip[2][i], clip[3][i]);
        glm::vec4 w(clip[0][3], clip[1][3], clip[2][3], clip[3][3]);
        planes[2 * i] = normalizedPlane(w + row);
        planes[2 * i + 1] = normalizedPlane(w - row);
    }
    // Past the fog's end everything is the fog colour: where that is the sky's, nothing there shows.
    glm::ivec3 fog8 = glm::ivec3(glm::round(glm::clamp(light.fogColor, 0.0f, 1.0f) * 255.0f));
    // Compared as 8-bit colours, so differences too small for such a channel don't prevent the
    // culling.
    glm::ivec3 sky8 = glm::ivec3(glm::round(glm::clamp(light.sky, 0.0f, 1.0f) * 255.0f));
    bool fogHides = light.fog && light.fogEnd > light.fogStart && fog8 == sky8;
    const glm::vec2 halfViewport = 0.5f * viewport;
    // In a perspective projection clip w depends on the eye-space z; in an orthographic one this
    // element is 0 and size doesn't change with depth.
    const bool perspective = proj[2][3] != 0;
    float viewDet = glm::determinant(glm::mat3(view));
    for (const DrawItem3D& it : items) {
        glm::mat3 m(it.model);
        float l0 = glm::dot(m[0], m[0]), l1 = glm::dot(m[1], m[1]), l2 = glm::dot(m[2], m[2]);
        float unit = shapeRadius(it.kind);
        // The root of the summed squared axis lengths is never less than the model's largest
        // stretch, even with shear, so the sphere surely holds the mesh. It is loose: an unscaled
        // unit sphere gets 0.5 * 1.732 = 0.866 instead of 0.5.
        float radius = unit * std::sqrt(l0 + l1 + l2);
        glm::vec4 c(glm::vec3(it.model[3]), 1);
        bool outside = false;
        // Culled only when the whole sphere lies behind one plane. An item near a corner of the
        // frustum may pass all six and still be off screen, which costs a draw but loses nothing.
        for (const auto& p : planes) outside = outside || glm::dot(p, c) < -radius;
        // The third row of the view matrix gives the eye-space z, negative in front of the camera;
        // negated, depth grows with distance.
        float depth = -glm::dot(glm::vec4(view[0][2], view[1][2], view[2][2], view[3][2]), c);
        // The nearest part of the item has to be past the fog's end: with fogEnd 100 and radius 2,
        // the centre must be deeper than 102.
        if (outside || (fogHides && depth - radius > light.fogEnd)) {
            ++culled_;
            continue;
        }
        int lod = 0;
        if (levelCount(it.kind) > 1) {
            // The unit axes on screen, in pixels: the projection's derivative at the item's centre, taken
            // at the depth of its nearest part (in perspective that part shows largest). Lighter levels
            // are only for small items, where the derivative holds across them. Reaching the eye: fine.
            glm::vec4 cc = clip * c;
            float nearest = perspective ? cc.w - radius : cc.w;
            if (nearest > 0.01f) {
                // Dividing by the centre's own w gives its place on screen; only the size below
                // uses the nearer depth.
                glm::vec2 ndc = glm::vec2(cc) / cc.w;
                glm::mat3 eyeAxes = glm::mat3(view) * m;
                glm::mat3x2 axesPx;
                for (int a = 0; a < 3; ++a) {
                    glm::vec4 d = proj * glm::vec4(eyeAxes[a], 0);
                    // The quotient rule for x / w: moving along the axis changes both, hence the
                    // ndc * d.w term. Half the viewport turns the -1..1 range into pixels: at the
                    // screen's centre, a projected axis of 1 at depth 10 with a half width of 400
                    // shows as 40 px.
                    axesPx[a] = (glm::vec2(d) - ndc * d.w) / nearest * halfViewport;
                }
                lod = levelFor(it.kind, axesPx);
            }
        }
        // Winding seen on screen: counter-clockwise fronts stay so while the eye-space transform keeps
        // its handedness. Flat or degenerate items are drawn two-sided.
        float det = viewDet * glm::determinant(m);
        // 0 means no culling, 1 fronts wound counter-clockwise, 2 clockwise. A box scaled by (-1,
        // 1, 1) under a plain rotating view has det -1 and gets 2, so its outside is still the
        // side that is kept.
        int facing = !isClosedShape(it.kind) || std::abs(det) < 1e-12f ? 0 : (det > 0 ? 1 : 2);
        Queued q{&it, depth, static_cast<int>(it.kind), lod, facing};
        (it.color.a < 0.999f ? translucent_ : opaque_).push_back(q);
    }
}

void Renderer3D::draw(const glm::mat4& view, const glm::mat4& proj, const SceneLighting& light,
                      std::vector<DrawItem3D>& items, const SceneSprites& sprites,
                      const std::vector<Billboard>& boards, int vx, int vy, int vw, int vh) {
    drawCalls_ = 0;
    stats_ = Stats{};
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor is what keeps the clear from wiping the
    // drawable around the scene.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
    // Clearing depth works only while depth writes are on, which is why each pass in drawContent()
    // that turns them off turns them on again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    drawContent(view, proj, light, items, sprites, boards, vw, vh);
}

// Draws a scene on top of what the target already shows. Colour is kept, while depth is cleared so
// that earlier content can't hide the new items. drawCalls_ and stats_ aren't reset here, so they
// go on counting from the last draw().
void Renderer3D::drawOverlay(const glm::mat4& view, const glm::mat4& proj, const SceneLighting& light,
                             std::vector<DrawItem3D>& items, const SceneSprites& sprites,
                             const std::vector<Billboard>& boards, const glm::ivec4& viewport,
                             const glm::ivec4& scissor) {
    // An empty scissor shows nothing, and a negative size would be a GL error.
    if (scissor.z <= 0 || scissor.w <= 0) return;
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawContent(view, proj, light, items, sprites, boards, viewport.z, viewport.w);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer3D::drawContent(const glm::mat4& view, const glm::mat4& proj, const SceneLighting& light,
                             std::vector<DrawItem3D>& items, const SceneSprites& sprites,
                             const std::vector<Billboard>& boards, int vw, int vh) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Comes before the passes because they read the two lists it fills; the viewport size is
    // needed for the levels of detail.
    queue(view, proj, light, items, glm::vec2(vw, vh));

    lit_.use();
    ++stats_.stateChanges;
    glm::mat4 viewProj = proj * view;
    glUniformMatrix4fv(litU_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform4f(litU_.viewZ, view[0][2], view[1][2], view[2][2], view[3][2]);
    // Normalizing a zero vector would give NaN. A zero light direction stays zero instead, which
    // makes the diffuse term 0 and leaves only the ambient light.
    glm::vec3 toLight =
        glm::length(light.lightDirection) > 0 ? -glm::normalize(light.lightDirection) : glm::vec3(0);
    glUniform3fv(litU_.toLight, 1, glm::value_ptr(toLight));
    glm::vec3 lightColor = light.lightColor * light.lightIntensity;
    glUniform3fv(litU_.light, 1, glm::value_ptr(lightColor));
    glUniform3fv(litU_.ambient, 1, glm::value_ptr(light.ambient));
    fogUniforms(litU_.fogColor, litU_.fogStart, litU_.fogScale, light);

    // The first extra component carries the unlit flag, which the vertex shader tests against 0.5;
    // the others are unused padding.
    auto instance = [](const Queued& q) {
        return Instance{q.item->model, q.item->color, glm::vec4(q.item->unlit ? 1 : 0, 0, 0, 0)};
    };
    // Opaque: one draw per mesh and facing, near to far so that hidden fragments fail the depth test
    // before shading; closed meshes without their back faces.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) {
        // Grouping by mesh, level and facing comes first because the loop below batches only
        // neighbours; depth therefore orders items within a group, not across groups.
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.lod != b.lod) return a.lod < b.lod;
        if (a.facing != b.facing) return a.facing < b.facing;
        return a.depth < b.depth;
    });
    glDisable(GL_BLEND);
    for (size_t i = 0; i < opaque_.size();) {
        const Queued& first = opaque_[i];
        run_.clear();
        // The inner loop advances i itself. The entry at i always matches first, so each round
        // takes at least one item and the outer loop ends.
        for (; i < opaque_.size() && opaque_[i].kind == first.kind && opaque_[i].lod == first.lod &&
               opaque_[i].facing == first.facing;
             ++i)
            run_.push_back(instance(opaque_[i]));
        if (first.facing == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Mirrored items show their outside clockwise, so the front face is switched rather
            // than the culled side.
            glFrontFace(first.facing == 1 ? GL_CCW : GL_CW);
        }
        ++stats_.stateChanges;
        drawBatch(meshes_[first.kind][first.lod], run_);
    }
    // The flat quads and translucent items that follow must show both sides, so culling ends with
    // the opaque pass.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    const bool anySprites = !sprites.shadows.empty() || !sprites.particles.empty();
    if (anySprites) {
        // Uniforms stay with their program, so the matrices and fog set here also serve the
        // particles further down; only uMode is set for each of the two passes.
        soft_.use();
        ++stats_.stateChanges;
        glUniformMatrix4fv(softU_.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(softU_.proj, 1, GL_FALSE, glm::value_ptr(proj));
        fogUniforms(softU_.fogColor, softU_.fogStart, softU_.fogScale, light);
    }
    if (!sprites.shadows.empty()) {
        // On the ground, under whatever is translucent; lifted off the road by the depth offset.
        glUniform1i(softU_.mode, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Overlapping shadows blend instead of blocking each other, while the depth test still
        // hides them behind opaque items.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-2, -2);
        drawSprites(sprites.shadows.data(), static_cast<int>(sprites.shadows.size()));
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }
    if (anySprites) {
        // The translucent pass below relies on lit_ being in use and doesn't select it itself. Its
        // uniforms from the start of the pass are still in place.
        lit_.use();
        ++stats_.stateChanges;
    }

    if (!translucent_.empty()) {
        // Far to near, both faces (the far side shows through the near one).
        std::stable_sort(translucent_.begin(), translucent_.end(),
                         [](const Queued& a, const Queued& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Consecutive items of one mesh still share a draw call.
        for (size_t i = 0; i < translucent_.size();) {
            const Queued& first = translucent_[i];
            run_.clear();
            // Only neighbours may be merged, since regrouping would break the far-to-near order:
            // box, box, sphere, box makes three draws. Facing needn't match because culling is
            // off.
            for (; i < translucent_.size() && translucent_[i].kind == first.kind &&
                   translucent_[i].lod == first.lod;
                 ++i)
                run_.push_back(instance(translucent_[i]));
            drawBatch(meshes_[first.kind][first.lod], run_);
        }
        glDepthMask(GL_TRUE);
    }

    if (!sprites.particles.empty()) {
        // Systems far to near by their first particle.
        soft_.use();
        ++stats_.stateChanges;
        glUniform1i(softU_.mode, 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Running sums give the index where each system begins: runs of 5, 0 and 3 start at 0, 5
        // and 5. The runs together must not exceed the number of particles, or the copying below
        // would read past the end.
        std::vector<int> starts(sprites.particleRuns.size());
        int at = 0;
        for (size_t i = 0; i < starts.size(); ++i) {
            starts[i] = at;
            at += sprites.particleRuns[i];
        }
        order_.resize(starts.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
        auto depth = [&](int i) {
            // An empty system has no first particle, and its start may be the end of the array.
            // Its place in the order doesn't matter because it adds nothing to the merged list.
            if (sprites.particleRuns[i] <= 0) return 0.0f;
            return (view * glm::vec4(sprites.particles[starts[i]].position, 1)).z;
        };
        // Here depth is the raw eye-space z, negative in front of the camera, so ascending order
        // puts -20 before -5, the far system first.
        std::sort(order_.begin(), order_.end(), [&](int a, int b) { return depth(a) < depth(b); });
        // All systems in that order in one draw: instances are drawn in order, so this shows the same
        // as one draw per system.
        merged_.clear();
        for (int i : order_)
            merged_.insert(merged_.end(), sprites.particles.begin() + starts[i],
                           sprites.particles.begin() + starts[i] + sprites.particleRuns[i]);
        drawSprites(merged_.data(), static_cast<int>(merged_.size()));
        glDepthMask(GL_TRUE);
    }

    // Boards come last and in the order given, without sorting, so where two overlap the later one
    // covers the earlier. Opaque items in front still hide them through the depth test.
    if (!boards.empty()) {
        board_.use();
        ++stats_.stateChanges;
        glUniformMatrix4fv(boardU_.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(boardU_.proj, 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1i(boardU_.tex, 0);
        fogUniforms(boardU_.fogColor, boardU_.fogStart, boardU_.fogScale, light);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(boardVao_);
        for (auto& b : boards) {
            // A board without a texture is skipped and not counted.
            if (!b.texture) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture);
            ++stats_.stateChanges;
            ++stats_.boards;
            stats_.triangles += 2;
            // Place, size, colour and texture are set for each board, which is why each takes its
            // own draw call.
            glUniform3fv(boardU_.center, 1, glm::value_ptr(b.position));
            glUniform2f(boardU_.size, b.width, b.height);
            glUniform4fv(boardU_.color, 1, glm::value_ptr(b.color));
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++drawCalls_;
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }
    // Depth testing is left off for whatever draws next, but blending may still be on.
    glDisable(GL_DEPTH_TEST);
}
