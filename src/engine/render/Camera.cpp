/*
 * Keeps the screen size, finds the main camera, and converts points between world, viewport and
 * screen. A world point passes through the view and projection matrices to viewport fractions and
 * then to pixels; screenToWorldPoint walks the same steps backwards. The screen size is shared by
 * all cameras.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
glm::ivec2 g_screen{576, 1024};
}

// Sizes that are not positive are ignored and the last good one stays.
void Camera::setScreenSize(int width, int height) {
    if (width > 0 && height > 0) g_screen = {width, height};
}

glm::ivec2 Camera::screenSize() { return g_screen; }

Camera* Camera::main() {
    // Looked up once per frame: game code asks for it on every hit.
    static WeakRef<Camera> cached;
    // No real frame is expected to have this number, so the first call searches. A camera disabled
    // or gone since the lookup also forces a new search within the frame.
    static uint64_t cachedFrame = ~0ull;
    uint64_t frame = Engine::instance().clock().frameCount();
    if (frame == cachedFrame && cached && cached->isActiveAndEnabled()) return cached.get();
    Camera* found = nullptr;
    for (Camera* c : Scene::instance().findComponents<Camera>()) {
        if (!c->enabled()) continue;
        if (c->object()->compareTag("MainCamera")) {
            found = c;
            break;
        }
        if (!found) found = c;
    }
    cached.reset(found);
    cachedFrame = frame;
    return found;
}

// 576 x 1024 with a full viewport gives 0.5625; half the viewport height gives 1.125. A viewport
// without height gives 1.
float Camera::aspect() const {
    float w = g_screen.x * viewport.z, h = g_screen.y * viewport.w;
    return h > 0 ? w / h : 1;
}

glm::mat4 Camera::viewMatrix() const {
    // The camera's frame without scale, then flip Z so that forward becomes -Z.
    SceneObject* o = object();
    glm::mat4 frame = glm::translate(glm::mat4(1), o->position()) * glm::mat4_cast(o->rotation());
    // A point 5 units ahead is (0, 0, 5) in the camera's frame and (0, 0, -5) after the flip.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(frame);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Size 5 at aspect 0.5625 shows y from -5 to 5 and x from -2.8125 to 2.8125.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = viewMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = projectionMatrix() * view;
    // Avoids dividing by zero in the camera's plane. Behind a perspective camera w is negative and
    // mirrors x and y, so check that z is positive before using them.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    glm::vec3 ndc = glm::vec3(clip) / w;
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, -view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = worldToViewportPoint(world);
    float px = g_screen.x * viewport.x, py = g_screen.y * viewport.y;
    return {px + v.x * g_screen.x * viewport.z, py + v.y * g_screen.y * viewport.w, v.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    float vw = g_screen.x * viewport.z, vh = g_screen.y * viewport.w;
    float nx = vw > 0 ? (screen.x - g_screen.x * viewport.x) / vw * 2 - 1 : 0;
    float ny = vh > 0 ? (screen.y - g_screen.y * viewport.y) / vh * 2 - 1 : 0;
    // A point at view depth z: unproject the ray, then scale to that depth.
    glm::mat4 invProj = glm::inverse(projectionMatrix());
    glm::vec4 nearPt = invProj * glm::vec4(nx, ny, -1, 1);
    nearPt /= nearPt.w;
    glm::vec3 viewPt;
    if (orthographic) {
        viewPt = glm::vec3(nearPt.x, nearPt.y, -screen.z);
    } else {
        // With the near plane at 0.3 and a depth of 6 the scale is -6 / -0.3 = 20. Depth 0 gives
        // the camera's own position for every pixel.
        float scale = nearPt.z != 0 ? -screen.z / nearPt.z : 0;
        viewPt = glm::vec3(nearPt) * scale;
    }
    return glm::vec3(glm::inverse(viewMatrix()) * glm::vec4(viewPt, 1));
}

}  // namespace engine
