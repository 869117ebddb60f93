/*
 * Keeps handlers in the order they were added and passes one shared event through them. Ids count
 * up from 1 and are not reset by clear(), so an old id cannot hit a newer handler. call() walks a
 * copy of the shared pointers, and the removed flag stops a handler dropped midway from running.
 */
#include "engine/ui/EventListeners.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine::ui {

int EventListeners::add(Handler h) {
    int id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(h)}));
    return id;
}

void EventListeners::remove(int id) {
    for (auto& e : entries_)
        if (e->id == id) e->removed = true;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

void EventListeners::clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
}

bool EventListeners::empty() const { return entries_.empty(); }
size_t EventListeners::size() const { return entries_.size(); }

void EventListeners::call(Event& ev) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        try {
            e->fn(ev);
        } catch (const std::exception& ex) {
            Log::error(str("ui event handler failed: ", ex.what()));
        } catch (...) {
            Log::error("ui event handler failed");
        }
    }
}

}  // namespace engine::ui
