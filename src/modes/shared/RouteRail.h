#pragma once
// A route of nodes a carrier travels one leg at a time: the route is built from the GamePoints
// segments of a stage, each step moves the carrier flat towards the next node, and at a node it turns
// (the tween "rot") to the node after. The mode's carrier owns the factor of each step and what
// happens at the nodes.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

class RouteRail {
  public:
    std::vector<engine::WeakRef<engine::SceneObject>> routNodes;
    std::vector<bool> routBCurved;
    float speedForward = 8;
    // Curved legs are travelled this much faster.
    float curveFactor = 1.2f;
    int idx = 1;

    enum class Step { Idle, Moving, Arrived };

    // Appends the points of every active segment below root (children in order, depth first).
    void appendRoute(engine::SceneObject* root);
    // Appends the points of one segment: its own and its active descendants', in hierarchy order.
    void appendSegment(engine::SceneObject* segment);
    void clearRoute();
    // Moves obj speedForward·dt (times curveFactor on a curved leg) times factor towards node idx, on
    // the ground plane. On arrival obj stands on the node and idx moves on (Arrived); a missing node
    // is skipped. Idle past the last node.
    Step step(engine::SceneObject* obj, float dt, float factor);
    // Turns obj to node idx's rotation over the leg's time at speedForward: the tween "rot".
    void turnToNext(engine::SceneObject* obj);
    // One frame of a carrier that only walks its route: nothing past the last node or while stopped;
    // a step at factor, and at a node the turn to the next one.
    void forwardMove(engine::SceneObject* obj, bool stopped, float factor);
    // Shakes a camera node for 0.3 s and puts it back where it was.
    static void shake(engine::SceneObject* cam);
};
