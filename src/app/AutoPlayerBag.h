#pragma once
// The scripted player's visit to the equipment bag between challenge runs.

namespace autoplay {

// One frame of the visit: opens the bag, merges every three alike pieces on the merge screen, puts
// the best piece (quality, then level) into each slot through its detail, closes the bag. True
// once the visit is over (it then prints one line and starts afresh next time).
bool bagVisit();

}  // namespace autoplay
