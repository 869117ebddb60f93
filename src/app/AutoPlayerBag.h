#pragma once
// The scripted player's visit to the equipment bag between challenge runs.

namespace engine::ui {
class Node;
}

namespace autoplay {

// One frame of the visit: opens the bag, merges every three alike pieces on the merge screen, puts
// the best piece (quality, then level) into each slot through its detail, once a game process
// upgrades a piece the coins can raise (a worn one first) and sells a spare one through the batch
// sale, closes the bag. True
// once the visit is over (it then prints one line and starts afresh next time). The bag opens by a tap
// on `opener` (the lobby's equipment button) or, without one, directly.
bool bagVisit(engine::ui::Node* opener = nullptr);

}  // namespace autoplay
