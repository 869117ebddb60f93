#pragma once
// The models of the debug tools' test scene.
#include "Node.h"

namespace stagegen {

// The test scene's sphere: one white ball of a unit across at the origin.
Node debugSphereModel();

}  // namespace stagegen
