/*
 * Wraps one white unit ball in a root named Sphere.
 */
#include "DebugModels.h"

namespace stagegen {

Node debugSphereModel() {
    Node root("Sphere");
    root.add(Node("ball").at(0, 0, 0).shape("sphere", 1, 1, 1, "#FFFFFF"));
    return root;
}

}  // namespace stagegen
