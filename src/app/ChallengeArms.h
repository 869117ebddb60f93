#pragma once
// Arms a challenge run for the scripted player, the weapon shots and the bench: every weapon raised to
// its top through the challenge manager (one level at a time, as picks would) and a bell piece worn.
#include <string>

namespace ChallengeArms {
// Raises weapons 1 to 6 to their top levels; each level sends its event.
void raiseAll();
// Adds the best bell piece of the equipment table and puts it on; false when the table has none.
bool equipBell();
// The run's weapon levels as the scripted player reports them: "weapons=1:L1,2:L2,...,6:L6".
std::string levelsText();
}  // namespace ChallengeArms
