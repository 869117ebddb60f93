/*
 * Offers stateless helpers for layout, motion, touch and drawing. The random-curve createBezier
 * picks a control point and hands over to the second overload, which samples the curve once and
 * moves along the samples with lerpPath. registerTouch turns four node events into calls of one
 * callback and uses isContainGPosFgui to tell a release on the node from one outside it.
 */
#include "ui/base/ToolsUI.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Event.h"
#include "engine/ui/Root.h"
#include "framework/core/Main.h"
#include "framework/core/Timer.h"
#include "ui/base/BezierUtil.h"

glm::vec2 ToolsUI::stageCenter() {
    auto& root = engine::ui::Root::instance();
    return {root.width() * 0.5f, root.height() * 0.5f};
}

glm::vec2 ToolsUI::getOffsetCenter(float offsetX, float offsetY) {
    return stageCenter() + glm::vec2(offsetX, offsetY);
}

engine::TweenPtr ToolsUI::createBezier(float time, glm::vec3 from, glm::vec3 to, PointSetter setter,
                                       float radiusRate, int pathCount) {
    float d = glm::distance(from, to);
    float r = radiusRate;
    // The range divided by 100 is 0 to 6.2831854, a full turn in radians.
    float a = engine::Engine::instance().random().rangeFloat(0.0f, 628.31854f) / 100.0f;
    glm::vec3 control(d * r * std::cos(a), d * r * std::sin(a), from.z + (to.z - from.z) * r);
    return createBezier(time, from, control, to, std::move(setter), pathCount);
}

engine::TweenPtr ToolsUI::createBezier(float time, glm::vec3 start, glm::vec3 ctrl, glm::vec3 end,
                                       PointSetter setter, int pathCount) {
    // The points are computed once and captured by value, so the tween does not need the caller's
    // data.
    auto path = BezierUtil::GetBezier2Path(start, ctrl, end, pathCount);
    return engine::Tweens::value(0, 1, time, [path, setter](float v) {
        if (setter) setter(lerpPath(path, v));
    });
}

glm::vec3 ToolsUI::lerpPath(const std::vector<glm::vec3>& path, float t) {
    if (path.empty()) return glm::vec3(0);
    t = std::clamp(t, 0.0f, 1.0f);
    if (path.size() == 1 || t == 0) return path.front();
    if (t == 1) return path.back();
    // Maps t onto the gaps between points. With 5 points and t = 0.3, s is 1.2, so the result lies
    // 0.2 of the way from point 1 to point 2. Speed thus follows the spacing of the points.
    float s = t * static_cast<float>(path.size() - 1);
    int i = static_cast<int>(std::floor(s));
    int j = static_cast<int>(std::ceil(s));
    if (i == j) return path[i];
    float f = s - static_cast<float>(i);
    return path[i] + (path[j] - path[i]) * f;
}

void ToolsUI::registerTouch(engine::ui::Node* node, KVTouchCallback callback) {
    if (!node || node->isDisposed()) return;
    // The handlers share this record and keep it alive. Event flags are raised just for the
    // callback, while bTouch and startPos last through the press, so a callback must copy what it
    // wants to keep.
    auto ctx = std::make_shared<KVTouchEventContext>();
    engine::WeakRef<engine::ui::Node> ref(node);
    auto live = [ref]() -> engine::ui::Node* {
        engine::ui::Node* n = ref.get();
        return (n && !n->isDisposed()) ? n : nullptr;
    };
    node->onClick().clear();
    node->onTouchBegin().clear();
    node->onTouchMove().clear();
    node->onTouchEnd().clear();
    node->onClick().add([=](engine::ui::Event& e) {
        if (!live()) return;
        ctx->curPos = e.position;
        ctx->bClick = true;
        if (callback) callback(*ctx);
        ctx->bClick = false;
    });
    node->onTouchBegin().add([=](engine::ui::Event& e) {
        if (!live()) return;
        ctx->curPos = ctx->startPos = e.position;
        ctx->bBegin = ctx->bTouch = true;
        // Capturing lets move and end events reach this node after the pointer has left it, which
        // the cancel case below relies on.
        e.captureTouch();
        if (callback) callback(*ctx);
        ctx->bBegin = false;
    });
    node->onTouchMove().add([=](engine::ui::Event& e) {
        if (!live()) return;
        ctx->curPos = e.position;
        ctx->bMove = true;
        if (callback) callback(*ctx);
        ctx->bMove = false;
    });
    node->onTouchEnd().add([=](engine::ui::Event& e) {
        engine::ui::Node* n = live();
        if (!n) return;
        ctx->curPos = e.position;
        // A release on the node reports bEnd and one outside reports bCancel, never both.
        if (isContainGPosFgui(n, ctx->curPos)) {
            ctx->bEnd = true;
        } else {
            ctx->bCancel = true;
        }
        if (callback) callback(*ctx);
        ctx->bEnd = ctx->bCancel = ctx->bTouch = false;
    });
}

bool ToolsUI::isContainGPosFgui(engine::ui::Node* node, glm::vec2 gPos) {
    if (!node || node->isDisposed()) return false;
    // The node's own rectangle in its local space, so pivot, scale and rotation all count.
    glm::vec2 p = node->globalToLocal(gPos);
    // Absorbs rounding in the conversion, so a point exactly on the border counts as inside.
    const float eps = 1e-3f;
    return p.x >= -eps && p.y >= -eps && p.x <= node->width() + eps && p.y <= node->height() + eps;
}

void ToolsUI::drawToTexture(engine::ui::Node* obj, float scale,
                            std::function<void(std::shared_ptr<engine::Texture>)> callback) {
    if (!Main::Inst) {
        if (callback) callback(nullptr);
        return;
    }
    // The node is painted a frame later, once its layout of this frame is done.
    engine::WeakRef<engine::ui::Node> node(obj);
    Timer::create(
        0.001f, 1,
        [node, scale, callback] {
            std::shared_ptr<engine::Texture> tex;
            // The node is looked up again because it may have been destroyed or disposed while the
            // timer waited.
            if (engine::ui::Node* n = node.get(); n && !n->isDisposed() && painter) tex = painter(n, scale);
            if (callback) callback(std::move(tex));
        },
        Main::Inst);
}

glm::vec3 ToolsUI::worldToUIScreenPoint(glm::vec3 worldPos, const engine::Camera* camera) {
    if (!camera) return glm::vec3(0);
    glm::vec3 s = camera->worldToScreenPoint(worldPos);
    // Flips the vertical axis: on a screen 1080 high, y = 200 becomes 880. Depth in z is passed
    // through.
    return {s.x, static_cast<float>(engine::Camera::screenSize().y) - s.y, s.z};
}
