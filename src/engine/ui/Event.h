#pragma once
// One UI event as handed to listeners: who sent it, where the pointer is, and propagation control.
#include <any>
#include <glm/vec2.hpp>

namespace engine::ui {

class Node;

enum class EventType {
    Click,
    TouchBegin,
    TouchMove,
    TouchEnd,
    RollOver,
    RollOut,
    ClickItem,
    Changed,
    Submit,
    Count
};

class Event {
  public:
    EventType type = EventType::Click;
    Node* sender = nullptr;     // the node whose listeners run now
    Node* initiator = nullptr;  // the node the event started on
    glm::vec2 position{0, 0};   // pointer position in stage coordinates (screen pixels, origin top-left)
    int touchId = -1;
    Node* item = nullptr;  // list item of a ClickItem event
    std::any data;

    // Ancestors of the sender do not see the event.
    void stopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }
    // The sender keeps receiving move and end events of this touch when the pointer leaves it.
    void captureTouch() { captureRequested_ = true; }
    bool captureRequested() const { return captureRequested_; }
    void clearCaptureRequest() { captureRequested_ = false; }

  private:
    bool stopped_ = false;
    bool captureRequested_ = false;
};

}  // namespace engine::ui
