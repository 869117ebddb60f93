#pragma once
// State machine of named states per layer. Models are built of primitives, so a state is its name,
// length and loop flag, and may carry a small clip: tracks that turn named parts of the model (found
// by path below the animator's object) about an axis, by keys of (normalized time, degrees). The
// current states pose those parts every frame; a cross-fade blends from the previous pose.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Animator : public Component {
  public:
    struct Track {
        std::string bone;  // path below the animator's object
        glm::vec3 axis{1, 0, 0};
        std::vector<glm::vec2> keys;  // (normalized time, degrees), in time order
        float angleAt(float t) const;
    };
    struct State {
        std::string name;
        float length = 1;  // seconds at speed 1
        bool loop = true;
        std::vector<Track> tracks;
    };

    float speed = 1;

    // Adds a state to a layer (layers are created as needed); a layer starts in its first state.
    void addState(std::string name, int layer = 0, float length = 1, bool loop = true);
    // Adds a track to the clip of a state; false when there is no such state.
    bool addTrack(int layer, std::string_view state, Track track);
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
        float fadeLength = 0;
        int previous = -1;  // the state faded from
        float previousTime = 0;
    };
    struct Bone {
        std::string path;
        WeakRef<SceneObject> object;  // found once
        glm::quat rest{1, 0, 0, 0};
        bool bound = false;
    };
    int findLayer(std::string_view name, int layer) const;
    int findState(const Layer& l, std::string_view name) const;
    void enter(Layer& l, int state, float time, float fade);
    void pose();
    std::vector<Layer> layers_;
    std::vector<Bone> bones_;
    std::set<std::string> triggers_;
};

}  // namespace engine
