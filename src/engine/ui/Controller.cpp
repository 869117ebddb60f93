/*
 * Switches between named pages: an accepted switch stores the new index, lets each live registered
 * node apply its gear, then calls the change listeners. Nodes join through addGearTarget and are
 * held by weak references, so dead ones drop out at the next switch. Selecting by name goes
 * through the same index path.
 */
#include "engine/ui/Controller.h"

#include "engine/core/Log.h"
#include "engine/ui/Component.h"

namespace engine::ui {

Controller::Controller(std::string name, std::vector<std::string> pages)
    : name_(std::move(name)), pages_(std::move(pages)) {
    // Index 0 would name no page here; -1 makes selectedPage() return an empty string.
    if (pages_.empty()) selected_ = -1;
}

const std::string& Controller::pageName(int index) const {
    // Static, so the reference returned for a bad index stays valid.
    static const std::string none;
    return index >= 0 && index < pageCount() ? pages_[index] : none;
}

int Controller::pageIndex(std::string_view page) const {
    for (int i = 0; i < pageCount(); ++i)
        if (pages_[i] == page) return i;
    return -1;
}

void Controller::setSelectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        Log::warn(str("controller ", name_, ": no page ", index));
        return;
    }
    if (index == selected_) return;
    previous_ = selected_;
    selected_ = index;
    WeakRef<Controller> self(this);
    // Loops over a copy because applying a gear may register more targets and reallocate targets_.
    auto targets = targets_;
    for (auto& t : targets)
        if (Node* n = t.get()) n->applyGear(this);
    std::erase_if(targets_, [](auto& t) { return t.expired(); });
    if (!self) return;
    Event e;
    e.type = EventType::Changed;
    e.sender = e.initiator = owner_;
    e.data = this;
    changed_.call(e);
}

std::string Controller::selectedPage() const { return pageName(selected_); }

void Controller::setSelectedPage(std::string_view page) {
    int i = pageIndex(page);
    if (i < 0) {
        Log::warn(str("controller ", name_, ": no page \"", page, "\""));
        return;
    }
    setSelectedIndex(i);
}

void Controller::addGearTarget(Node* n) {
    for (auto& t : targets_)
        if (t.get() == n) return;
    targets_.emplace_back(n);
}

}  // namespace engine::ui
