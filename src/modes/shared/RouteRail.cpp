/*
 * Moves an object along a flat route of nodes gathered from scene segments. The two route lists
 * grow and empty together, so one index fits both; idx names the node being approached, and the
 * stretch towards it takes the curve flag of the node before. An arrival advances idx and starts
 * the turn to the next node. Clearing the route leaves idx as it was.
 */
#include "modes/shared/RouteRail.h"

#include <cmath>
#include <glm/gtx/norm.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "modes/shared/GamePoints.h"

using engine::SceneObject;

void RouteRail::appendRoute(SceneObject* root) {
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i) appendSegment(root->child(i));
}

void RouteRail::appendSegment(SceneObject* segment) {
    if (!segment) return;
    for (GamePoints* seg : segment->getComponentsInChildren<GamePoints>(false)) {
        for (auto& node : seg->pointNodes) {
            routNodes.push_back(node);
            routBCurved.push_back(seg->bCurved);
        }
    }
}

void RouteRail::clearRoute() {
    routNodes.clear();
    routBCurved.clear();
}

RouteRail::Step RouteRail::step(SceneObject* obj, float dt, float factor) {
    int count = static_cast<int>(routNodes.size());
    // Index 0 is never a target, since the stretch's flag is read at idx - 1.
    if (idx >= count || idx < 1) return Step::Idle;
    SceneObject* node = routNodes[idx].get();
    // A vanished node is skipped at the cost of one call without movement; Moving keeps
    // forwardMove() from starting a turn.
    if (!node) {
        ++idx;
        return Step::Moving;
    }
    glm::vec3 target = node->position();
    target.y = 0;
    bool curved = routBCurved[idx - 1];
    float len = speedForward * dt * (curved ? curveFactor : 1.0f) * factor;
    glm::vec3 pos = obj->position();
    glm::vec3 d = target - pos;
    // With a step of 0.2, a node 0.15 away is reached now and the remaining 0.05 is dropped. The
    // zero test lets an object already on the node arrive even when the step is 0.
    if (glm::length2(d) >= len * len && d != glm::vec3(0)) {
        glm::vec3 flat(d.x, 0, d.z);
        float l = glm::length(flat);
        if (l > 0) obj->setPosition(pos + flat / l * len);
        return Step::Moving;
    }
    obj->setPosition(target);
    ++idx;
    return Step::Arrived;
}

void RouteRail::forwardMove(SceneObject* obj, bool stopped, float factor) {
    if (idx >= static_cast<int>(routNodes.size()) || stopped) return;
    float dt = static_cast<float>(engine::Engine::instance().clock().deltaTime());
    if (step(obj, dt, factor) != Step::Arrived) return;
    if (idx < static_cast<int>(routNodes.size())) turnToNext(obj);
}

void RouteRail::turnToNext(SceneObject* obj) {
    int count = static_cast<int>(routNodes.size());
    if (idx < 1 || idx >= count) return;
    SceneObject* next = routNodes[idx].get();
    if (!next) return;
    // Ends an unfinished turn so that it does not pull against the new one.
    engine::Tweens::kill(obj);
    glm::vec3 nd = next->position() - obj->position();
    float dist = std::sqrt(nd.x * nd.x + nd.z * nd.z);
    float speed = speedForward * (routBCurved[idx - 1] ? curveFactor : 1.0f);
    // Lasts as long as the stretch at factor 1: 6 units at speed 3 turn for 2 s. Speed 0 gives 0
    // instead of a division by zero.
    auto rot = engine::SceneTweens::rotate(obj, next->rotation(), speed > 0 ? dist / speed : 0);
    rot->setEase(engine::Ease::Linear);
    rot->setId("rot");
}

void RouteRail::shake(SceneObject* cam) {
    if (!cam) return;
    engine::WeakRef<SceneObject> ref(cam);
    // Offsets are added to this fixed start, so they do not pile up, and completion returns the
    // camera exactly there.
    auto origin = std::make_shared<glm::vec3>(cam->localPosition());
    auto shake =
        engine::Tweens::shake(0.3f, glm::vec3(0.2f), 10, 90, true, [ref, origin](const glm::vec3& off) {
            if (ref) ref->setLocalPosition(*origin + off);
        });
    shake->onComplete([ref, origin]() {
        if (ref) ref->setLocalPosition(*origin);
    });
    shake->setTarget(cam);
}
