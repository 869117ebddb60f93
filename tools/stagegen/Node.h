#pragma once
// The generator builds its templates from the model kit's nodes.
#include "modelkit/Node.h"

namespace stagegen {
using modelkit::assetKey;
using modelkit::json;
using modelkit::Node;
using modelkit::objRef;
using modelkit::Vec;
}  // namespace stagegen
