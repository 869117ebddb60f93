#pragma once
// Draws lit, fogged primitive meshes (instanced per mesh kind), soft blob shadows on the ground (one
// instanced draw), particles as soft camera-facing quads (one instanced draw, systems far to near) and
// camera-facing billboards. Meshes outside the view, or past the fog's end when the fog is the sky's
// colour, are left out; round meshes seen small use lighter meshes (by how far their outline would stray).
#include <glm/glm.hpp>
#include <vector>

#include "app/render/GlProgram.h"
#include "app/render/MeshShapes.h"

struct DrawItem3D {
    MeshKind kind = MeshKind::Box;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool unlit = false;
};

struct Billboard {
    GLuint texture = 0;
    glm::vec3 position{0.0f};
    float width = 1, height = 1;
    glm::vec4 color{1.0f};
};

// A soft round quad: a particle (facing the camera) or a shadow (lying on the ground).
struct SoftSprite {
    glm::vec3 position{0.0f};
    float size = 1;  // diameter
    glm::vec4 color{1.0f};
};

struct SceneSprites {
    std::vector<SoftSprite> particles;  // grouped by system
    std::vector<int> particleRuns;      // particles of each system, in order
    std::vector<SoftSprite> shadows;
    void clear() {
        particles.clear();
        particleRuns.clear();
        shadows.clear();
    }
};

struct SceneLighting {
    glm::vec3 lightDirection{-0.3f, -1.0f, -0.4f};  // direction the light travels
    glm::vec3 lightColor{1.0f};
    float lightIntensity = 1.0f;
    glm::vec3 ambient{0.45f, 0.5f, 0.55f};
    glm::vec3 sky{0.357f, 0.753f, 0.973f};
    bool fog = false;
    glm::vec3 fogColor{0.7f, 0.85f, 0.95f};
    float fogStart = 20, fogEnd = 80;
};

class Renderer3D {
  public:
    bool init();
    // Clears to the sky colour and draws opaque items, shadows, translucent items far to near, particle
    // systems far to near, then billboards.
    void draw(const glm::mat4& view, const glm::mat4& projection, const SceneLighting& light,
              std::vector<DrawItem3D>& items, const SceneSprites& sprites,
              const std::vector<Billboard>& billboards, int viewportX, int viewportY, int viewportW,
              int viewportH);
    // Draws over what is there (depth cleared inside the scissor rectangle only), clipped to that
    // rectangle: a scene object hosted by a UI node. Adds to drawCalls().
    void drawOverlay(const glm::mat4& view, const glm::mat4& projection, const SceneLighting& light,
                     std::vector<DrawItem3D>& items, const SceneSprites& sprites,
                     const std::vector<Billboard>& billboards, const glm::ivec4& viewport,
                     const glm::ivec4& scissor);
    int drawCalls() const { return drawCalls_; }
    // Meshes of the last frame left out (outside the view or hidden by the fog).
    int culled() const { return culled_; }
    // What the last frame drew (overlays added): triangles, mesh instances, billboards, soft sprites
    // (particles and shadows), and
    // the state it changed between draws (program, texture, face culling).
    struct Stats {
        long triangles = 0;
        int instances = 0, boards = 0, sprites = 0, stateChanges = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    void drawContent(const glm::mat4& view, const glm::mat4& projection, const SceneLighting& light,
                     std::vector<DrawItem3D>& items, const SceneSprites& sprites,
                     const std::vector<Billboard>& billboards, int viewportW, int viewportH);
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;  // indices
    };
    // A mesh to draw: its kind, level of detail (0: fine), facing (0: two-sided, 1: counter-clockwise
    // fronts on screen, 2: clockwise) and depth from the camera.
    struct Queued {
        const DrawItem3D* item;
        float depth;
        int kind, lod, facing;
    };
    struct LitUniforms {
        GLint viewProj = -1, viewZ = -1, toLight = -1, light = -1, ambient = -1, fogColor = -1, fogStart = -1,
              fogScale = -1;
    };
    struct Uniforms {
        GLint view = -1, proj = -1, fogColor = -1, fogStart = -1, fogScale = -1, mode = -1, tex = -1,
              center = -1, size = -1, color = -1;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 extra;  // x: unlit
    };
    void buildMesh(MeshKind kind, int level);
    // Culls the items and splits them into opaque_ and translucent_.
    void queue(const glm::mat4& view, const glm::mat4& proj, const SceneLighting& light,
               const std::vector<DrawItem3D>& items, glm::vec2 viewport);
    void drawBatch(const Mesh& m, const std::vector<Instance>& inst);
    void drawSprites(const SoftSprite* first, int count);
    void fogUniforms(GLint color, GLint start, GLint scale, const SceneLighting& light);

    GlProgram lit_, board_, soft_;
    LitUniforms litU_;
    Uniforms boardU_, softU_;
    std::vector<Queued> opaque_, translucent_;
    std::vector<Instance> run_;
    int culled_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    std::vector<int> order_;
    std::vector<SoftSprite> merged_;                           // the particles of all systems, far to near
    Mesh meshes_[static_cast<int>(MeshKind::Count)][kLevels];  // by level (the lighter ones: round kinds)
    GLuint instanceVbo_ = 0;
    GLuint boardVao_ = 0, boardVbo_ = 0;
    int drawCalls_ = 0;
    Stats stats_;
};
