#pragma once
// The top of the UI tree: scaled from the design size (576 x 1024) to the screen by
// match-width-or-height, hit-tests and dispatches touches, runs transitions and per-frame hooks, and
// deletes disposed nodes at the end of the frame.
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/Component.h"

namespace engine::ui {

class Transition;
class TextInput;

class Root : public Component {
  public:
    static Root& instance();
    // Adds the frame hooks: touches in the Input phase, transitions and per-frame hooks after the
    // tweens, disposal at the end of the frame. Call at start-up and after Engine::reset.
    static void install();
    // Disposes everything on stage and restores the defaults (tests).
    static void reset();

    // The screen in pixels and the design size; the scale is min(screenW / designW, screenH / designH)
    // and the root's own size is the screen in design units.
    void setScreenSize(float w, float h);
    void setDesignSize(float w, float h);
    float screenWidth() const { return screenW_; }
    float screenHeight() const { return screenH_; }
    float designWidth() const { return designW_; }
    float designHeight() const { return designH_; }
    float contentScale() const { return scaleX(); }

    // The deepest visible, touchable node under a stage point (the root when nothing else is hit).
    Node* hitTest(glm::vec2 stagePos);

    // Pointer events in stage coordinates (screen pixels).
    void touchBegin(int id, glm::vec2 pos);
    void touchMove(int id, glm::vec2 pos);
    void touchEnd(int id, glm::vec2 pos);
    // Taps the centre of a node through normal hit-testing (scripts and tests).
    void tapNode(Node* n, int id = 0);
    // The mouse wheel at a stage point: the innermost scrolling list under it scrolls as a drag would.
    void wheel(glm::vec2 pos, float notches);
    // The click of this touch will not fire (a list began scrolling).
    void cancelClick(int id);
    // Dispatches this frame's touches, keys and text from engine::Input.
    void processInput();

    // Keyboard focus for text input.
    void setFocus(TextInput* t);
    TextInput* focus() const;

    // Advances transitions and runs per-frame hooks.
    void update(float dt);
    void addPlaying(Transition* t);
    // Runs fn every frame while owner is alive and on stage (always when owner is null).
    int addFrameHook(Node* owner, std::function<void()> fn);
    void removeFrameHook(int id);

    // Keeps a disposed node until the end of the frame; flushRetired deletes them.
    static void retire(std::unique_ptr<Node> n);
    static void flushRetired();

  private:
    Root();
    struct Touch {
        std::vector<WeakRef<Node>> beginChain, hover, captures;
        glm::vec2 pos{0}, beginPos{0};
        bool clickCancelled = false;
    };
    struct FrameHook {
        int id;
        bool hasOwner;
        WeakRef<Node> owner;
        std::function<void()> fn;
    };
    Node* hit(Node* n, const glm::mat3& parentM, glm::vec2 p);
    std::vector<WeakRef<Node>> chainOf(Node* target);
    void bubble(Node* target, Event& e, Touch* t);
    void deliver(Node* n, Event& e, Touch* t);
    void deliverToCaptures(Touch& t, const std::vector<WeakRef<Node>>& chain, Event& e);
    void updateHover(Touch& t, Node* target, int id);
    Event makeEvent(EventType type, int id, glm::vec2 pos);

    float screenW_ = 576, screenH_ = 1024, designW_ = 576, designH_ = 1024;
    std::map<int, Touch> touches_;
    std::vector<WeakRef<Transition>> playing_;
    std::vector<FrameHook> hooks_;
    int nextHookId_ = 1;
    WeakRef<Node> focus_;
    std::vector<int> engineHooks_;
};

}  // namespace engine::ui
