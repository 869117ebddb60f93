#pragma once
// A word door of the ghost-wall stage: passing it appends its word; the words in order open the loop.
#include <vector>

#include "modes/normal/GatePropBase.h"

namespace engine {
class SceneObject;
}

class GamePropLoopStageDoor : public GatePropBase {
  public:
    int wordId = 0;
    std::vector<engine::WeakRef<engine::SceneObject>> wordList;

    void start() override;

  protected:
    bool debounced() const override { return false; }
    void act(GamePlayer& hero) override;
};
