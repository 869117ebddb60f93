#pragma once
// Effects the screens show inside a UI graph: sized in design pixels (one unit a pixel), centred on
// their origin, facing the viewer (+z).
#include <string>

#include "Node.h"

namespace stagegen {

// The glow over an upgrade button (220 x 150) as it levels up: frame, wash, rising arrow, sparks.
Node uiLevelUpEffect(const std::string& col, const std::string& light);
// A word on a band across the screen (576 wide), for announcements.
Node uiWordEffect(const std::string& word, const std::string& band, const std::string& col);

}  // namespace stagegen
