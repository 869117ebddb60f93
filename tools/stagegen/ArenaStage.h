#pragma once
// The VedIdov arena's templates: the "2001" stage (five lanes, ball template, boss holder, way gates,
// carrier with hero and camera, drag pad), its bosses, the talisman projectiles, the scene pictures
// of skills and squad weapons, and the arena's hit, death and card effects.
#include <functional>
#include <string>

#include "Node.h"

namespace stagegen {

using PutTemplate = std::function<void(const std::string& key, const Node& node)>;
void writeArenaContent(const json& cfg, const PutTemplate& put);

}  // namespace stagegen
