#pragma once
// A skill bubble: bobs over the road; touched by the hero it drops its damage node. GameProp1..4
// differ only in their look, node, sound and placement.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

class GamePropBubble : public engine::Component {
  public:
    engine::WeakRef<engine::SceneObject> bubbleParent;
    engine::WeakRef<engine::SceneObject> skillParent;
    int hurtNum = 0;

    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Where a node stands for the carrier position c (hero height) and forward f at the contact.
    static glm::vec3 nodePosition(int propId, const glm::vec3& bubble, const glm::vec3& c,
                                  const glm::vec3& f);

  protected:
    explicit GamePropBubble(int propId) : propId_(propId) {}

  private:
    int propId_;
    std::shared_ptr<engine::Tween> seq1_;
};

class GameProp1 : public GamePropBubble {
  public:
    GameProp1() : GamePropBubble(1) {}
};
class GameProp2 : public GamePropBubble {
  public:
    GameProp2() : GamePropBubble(2) {}
};
class GameProp3 : public GamePropBubble {
  public:
    GameProp3() : GamePropBubble(3) {}
};
class GameProp4 : public GamePropBubble {
  public:
    GameProp4() : GamePropBubble(4) {}
};
