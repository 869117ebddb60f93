/*
 * Walks the scene once per draw, collects meshes into one list and text boards into another, and
 * hands both to the renderer with the lighting and the camera's matrices. The lists and the object
 * count are members that are reset at the start of each draw, so objectsDrawn reports the latest
 * one. Text goes through the shared TextCache, whose textures are stretched to a size in world
 * units. Boards that ask to stay visible are shifted by keptOnScreen before they are queued.
 */
#include "app/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DigitSprites.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"

namespace {
MeshKind kindOf(engine::Primitive p) {
    switch (p) {
        case engine::Primitive::Box:
            return MeshKind::Box;
        case engine::Primitive::Sphere:
            return MeshKind::Sphere;
        case engine::Primitive::Cylinder:
            return MeshKind::Cylinder;
        case engine::Primitive::Capsule:
            return MeshKind::Capsule;
        case engine::Primitive::Plane:
            return MeshKind::Plane;
        case engine::Primitive::Quad:
            return MeshKind::Quad;
    }
    // Reached only by a value outside the cases above, which is then drawn as a box. The switch
    // has no default, so a compiler can warn when a new primitive is missing.
    return MeshKind::Box;
}
}  // namespace

glm::vec3 SceneDrawer::keptOnScreen(const engine::Camera& cam, glm::vec3 centre, float width) {
    constexpr float kMargin = 0.02f;  // of the screen's half width
    glm::mat4 view = cam.viewMatrix();
    glm::mat4 proj = cam.projectionMatrix();
    glm::vec4 clip = proj * view * glm::vec4(centre, 1.0f);
    // Also keeps the divisions by clip.w and proj[0][0] below away from zero.
    if (clip.w <= 1e-4f || proj[0][0] == 0) return centre;  // behind the camera
    // The board spans its width along the camera's right; in the screen's -1..1 that is:
    float half = width * 0.5f * proj[0][0] / clip.w;
    float x = clip.x / clip.w;
    float lo = -1 + kMargin + half, hi = 1 - kMargin - half;
    float to = lo > hi ? 0 : std::clamp(x, lo, hi);  // wider than the screen: centred
    if (to == x) return centre;
    // glm matrices are indexed by column first, so these three entries are the first row of the
    // view matrix: the camera's right axis in world space.
    glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    // Turns the screen shift back into world units. With width 2, proj[0][0] 1 and clip (3.6, w
    // 4), half is 0.25 and x is 0.9; the limit is 0.73, so the board moves by -0.17 * 4 = -0.68
    // along the camera's right.
    return centre + right * ((to - x) * clip.w / proj[0][0]);
}

bool SceneDrawer::draw(Renderer3D& renderer, int width, int height) {
    using namespace engine;
    items_.clear();
    boards_.clear();
    objects_ = 0;
    const RenderSettings& rs = RenderSettings::instance();
    SceneLighting light;
    light.ambient = glm::vec3(rs.ambientColor) * rs.ambientIntensity;
    light.fog = rs.fog;
    light.fogColor = glm::vec3(rs.fogColor);
    light.fogStart = rs.fogStart;
    // Fog given by density has no end distance, so one is derived: at 3 / density an exponential
    // falloff leaves e^-3, about 5 percent. A density of 0.05 ends the fog 60 units after its
    // start; the lower bound of 1e-4 prevents a division by zero.
    light.fogEnd = rs.fogMode == RenderSettings::FogMode::Linear
                       ? rs.fogEnd
                       : rs.fogStart + 3.0f / std::max(rs.fogDensity, 1e-4f);
    Camera* cam = Camera::main();
    light.sky = rs.skyEnabled ? glm::vec3(rs.skyTopColor)
                              : (cam ? glm::vec3(cam->backgroundColor) : glm::vec3(rs.skyTopColor));
    // Both lists are still empty here, so identity matrices are enough for the renderer to fill
    // the whole target.
    if (!cam) {
        glm::mat4 id(1.0f);
        renderer.draw(id, id, light, items_, boards_, 0, 0, width, height);
        return false;
    }
    Camera::setScreenSize(width, height);
    bool haveLight = false;
    unsigned mask = cam->cullingMask;
    // Layers outside 0 to 31 skip the mask test, which keeps the shift within the mask's 32 bits,
    // and are drawn. The callback returns true for masked objects too.
    Scene::instance().root().visit(false, [&](const SceneObject& o) {
        if (o.layer() >= 0 && o.layer() < 32 && !(mask & (1u << o.layer()))) return true;
        for (auto& c : o.components()) {
            if (!c->isAlive() || !c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
                DrawItem3D d;
                d.kind = kindOf(mr->mesh);
                d.model = o.localToWorldMatrix();
                // Only the first material counts. The conditional yields a temporary, whose life
                // the const reference extends to the end of the block.
                const Material& m = mr->materials().empty() ? Material{} : mr->materials().front();
                d.color = m.color + glm::vec4(m.emission, 0);
                d.unlit = m.unlit;
                items_.push_back(d);
                ++objects_;
            } else if (auto* tm = dynamic_cast<TextMesh*>(c.get())) {
                if (tm->text.empty()) continue;
                // The floor of 8 applies to the texture only; the height in the world still uses
                // the real fontSize.
                const auto& e = text_.get(tm->text, std::max(8, tm->fontSize), tm->bold);
                if (!e.texture) continue;
                int lines = 1 + static_cast<int>(std::count(tm->text.begin(), tm->text.end(), '\n'));
                // Font size 20, character size 0.5 and two lines at scale 1 give a height of 2; a
                // 300 x 100 texture then makes the board 6 wide.
                float h = tm->fontSize * tm->characterSize / 10.0f * lines * o.lossyScale().y;
                Billboard b{e.texture, o.position(), h * e.width / std::max(1, e.height), h, tm->color};
                if (tm->keepOnScreen) b.position = keptOnScreen(*cam, b.position, b.width);
                boards_.push_back(b);
                ++objects_;
            } else if (auto* ds = dynamic_cast<DigitSprites*>(c.get())) {
                if (ds->text().empty()) continue;
                const auto& e = text_.get(ds->text(), 64, true);
                if (!e.texture) continue;
                float h = ds->digitHeight * o.lossyScale().y;
                boards_.push_back(
                    Billboard{e.texture, o.position(), h * e.width / std::max(1, e.height), h, ds->color});
                ++objects_;
            } else if (!haveLight) {
                if (auto* l = dynamic_cast<Light*>(c.get()); l && l->type == Light::Type::Directional) {
                    // The first enabled directional light the visit meets wins, and later ones are
                    // passed over.
                    haveLight = true;
                    light.lightDirection = o.forward();
                    light.lightColor = glm::vec3(l->color);
                    light.lightIntensity = l->intensity;
                }
            }
        }
        return true;
    });
    // The viewport holds fractions of the target: (0, 0.5, 1, 0.5) on 720 x 1280 becomes origin
    // (0, 640) and size 720 x 640. Sizes are kept at 1 pixel or more.
    const glm::vec4& vp = cam->viewport;
    int vx = static_cast<int>(vp.x * width), vy = static_cast<int>(vp.y * height);
    int vw = std::max(1, static_cast<int>(vp.z * width)), vh = std::max(1, static_cast<int>(vp.w * height));
    renderer.draw(cam->viewMatrix(), cam->projectionMatrix(), light, items_, boards_, vx, vy, vw, vh);
    return true;
}
