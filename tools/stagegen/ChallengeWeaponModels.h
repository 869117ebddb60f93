#pragma once
// The challenge hero's weapon content: the rig under the hero (mirror ring, sword ring, orb rings,
// thunder and sword boxes) and the primitive models of weapons 2 to 6 and the equipment shots.
#include <string>
#include <utility>
#include <vector>

#include "Node.h"

namespace stagegen {

// Adds the weapon rig to the challenge hero's node.
void addChallengeWeaponRig(Node& hero);
// The fields of GamePlayerChallenge that point into the rig; heroPath is the hero's path in its template.
json challengeWeaponRigFields(const std::string& heroPath);
// Every weapon model by asset key, from the level rows of weapons 2 to 6 and the fixed keys.
std::vector<std::pair<std::string, Node>> challengeWeaponModels(const json& cfg);

}  // namespace stagegen
