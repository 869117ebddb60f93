/*
 * Turns a touch position along the bar into a value, sets it and tells the Changed listeners.
 * Capturing the touch at its start keeps the drag going when the pointer leaves the slider.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Being opaque lets the slider be hit where no child lies under the pointer.
Slider::Slider() : ProgressBar(NodeKind::Slider) { setOpaque(true); }

void Slider::dragTo(const Event& e) {
    glm::vec2 local = globalToLocal(e.position);
    // With a width of 200 and a range of 0 to 100, local x 50 gives 0.25 and so 25; positions past
    // either end stay at that end.
    float r = width() > 0 ? std::clamp(local.x / width(), 0.f, 1.f) : 0.f;
    double v = min() + (max() - min()) * r;
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding, so moves within one whole step fire nothing.
    if (v == value()) return;
    setValue(v);
    Event changed;
    changed.type = EventType::Changed;
    changed.sender = changed.initiator = this;
    changed.position = e.position;
    onChanged().call(changed);
}

void Slider::handleEvent(Event& e) {
    if (e.type == EventType::TouchBegin) {
        dragging_ = true;
        e.captureTouch();
        dragTo(e);
    } else if (e.type == EventType::TouchMove && dragging_) {
        dragTo(e);
    } else if (e.type == EventType::TouchEnd) {
        dragging_ = false;
    }
}

bool Slider::setProperty(std::string_view key, const Json& v) {
    if (key == "gripColor") {
        if (v.is_string()) gripColor_ = Color::parse(v.get<std::string>()).value_or(gripColor_);
        return true;
    }
    return ProgressBar::setProperty(key, v);
}

}  // namespace engine::ui
