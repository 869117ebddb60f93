#pragma once
// State machine of named states per layer. Models are built of primitives here, so a state is its name,
// length and loop flag; what matters to game code is which state is current and how far it has run.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
  public:
    struct State {
        std::string name;
        float length = 1;  // seconds at speed 1
        bool loop = true;
    };

    float speed = 1;

    // Adds a state to a layer (layers are created as needed); a layer starts in its first state.
    void addState(std::string name, int layer = 0, float length = 1, bool loop = true);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    bool hasState(int layer, std::string_view name) const;
    const std::vector<State>& states(int layer) const;

    // Enters a state at once. layer -1 means the first layer that has it; normalizedTime < 0 restarts
    // a state only when it is not already current. False (and a logged warning) when there is no state.
    bool play(std::string_view name, int layer = -1, float normalizedTime = -1);
    // Enters a state blending over duration seconds; the new state is current at once.
    bool crossFade(std::string_view name, float duration, int layer = -1);

    // Name of the current state of a layer, "" when the layer has none.
    const std::string& currentState(int layer = 0) const;
    // Time in the current state as a fraction of its length (beyond 1 for looping states that wrapped).
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;

    void setTrigger(const std::string& name) { triggers_.insert(name); }
    void resetTrigger(const std::string& name) { triggers_.erase(name); }
    bool isTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

    void update() override;

    // Advances the layers by dt seconds of game time (update does this each frame).
    void advance(float dt);

  private:
    struct Layer {
        std::vector<State> states;
        int current = -1;
        float time = 0;  // seconds in the current state
        float fadeLeft = 0;
    };
    int findLayer(std::string_view name, int layer) const;
    int findState(const Layer& l, std::string_view name) const;
    std::vector<Layer> layers_;
    std::set<std::string> triggers_;
};

}  // namespace engine
