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

// The glow behind a recommended card: a halo of sparks round a soft disc, authored at a hundredth of
// its pixel size (the screens show it at scale 100, about 160 px across).
Node uiRecEffect(const std::string& col, const std::string& light);

}  // namespace stagegen
