#pragma once
// A named set of sibling nodes shown and hidden together (members point at their group).
#include "engine/ui/Node.h"

namespace engine::ui {

class Group : public Node {
  public:
    Group() : Node(NodeKind::Group) {}
};

}  // namespace engine::ui
