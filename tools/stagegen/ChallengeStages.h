#pragma once
// The challenge mode's content: stage templates (carrier, hero, pad), the route segments they load
// from tools/stagegen/challenge_segments.txt, and the primitive models the challenge tables name.
#include <functional>
#include <string>

#include "Node.h"

namespace stagegen {

using PutFn = std::function<void(const std::string& key, const Node& node)>;

// A hero of a role level with its name plate: orange, or purple in its demon form. The arena's heroes
// look the same.
Node heroModel(int level, const std::string& levelName, bool demon);

// Writes every challenge template through put; false (and error set) on a bad description.
bool buildChallengeContent(const json& cfg, const std::string& segmentText, const PutFn& put,
                           std::string& error);

}  // namespace stagegen
