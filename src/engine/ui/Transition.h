#pragma once
// A named keyframe animation of a component's children, played by name with a completion callback.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Node.h"

namespace engine::ui {

class Component;

class Transition : public engine::Object {
  public:
    // One tween of one property of a child (or of the owner when target is empty).
    struct Item {
        std::string target;
        std::string prop;  // "x", "y", "xy", "size", "scale", "alpha", "rotation", "visible", ...
        float time = 0;
        float duration = 0;
        std::optional<Json> from;  // current value when unset
        Json to;
        std::string ease;  // empty: out-quad
    };

    explicit Transition(std::string name) : name_(std::move(name)) {}
    ~Transition() override;

    const std::string& name() const { return name_; }
    void addItem(Item item);
    const std::vector<Item>& items() const { return items_; }
    float totalDuration() const;
    bool autoPlay = false;
    int autoPlayTimes = 1;  // -1 repeats forever

    // Plays from the start; times < 0 loops. The callback runs once, when the last loop ends or the
    // transition is stopped. Playing again while it plays stops the running play first.
    void play(std::function<void()> onComplete = nullptr, int times = 1, float delay = 0);
    // Stops; setToComplete jumps every item to its end value; processCallback runs the callback.
    void stop(bool setToComplete = true, bool processCallback = true);
    bool isPlaying() const { return playing_; }
    void setPaused(bool p) { paused_ = p; }
    bool paused() const { return paused_; }
    float timeScale = 1;

    // Advances by dt seconds (the UI root calls it every frame while playing).
    void update(float dt);

    Component* owner() const { return owner_; }
    void setOwner(Component* c) { owner_ = c; }

    static float ease(std::string_view name, float t);

  private:
    void applyAt(float elapsed, bool final);
    Node* resolve(const Item& it) const;

    std::string name_;
    std::vector<Item> items_;
    Component* owner_ = nullptr;
    std::function<void()> onComplete_;
    std::vector<std::optional<Json>> startValues_;
    bool playing_ = false;
    bool paused_ = false;
    int timesLeft_ = 0;
    float elapsed_ = 0;
    float delay_ = 0;
};

}  // namespace engine::ui
