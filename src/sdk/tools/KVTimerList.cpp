/*
 * Keeps timers in a map by id and fires the due ones from an engine frame hook. Add makes sure the
 * hook is installed, tick runs callbacks, and clear undoes both until the next Add. Nothing here
 * locks, so all calls belong on one thread.
 */
#include "sdk/tools/KVTimerList.h"

#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/FrameHook.h"

namespace KVSDK {
namespace {
// Starts at 1, leaving 0 free for KVTimer to mean not listed.
int nextId = 1;
// Installed again after an engine reset dropped it.
engine::FrameHook& hook() {
    static engine::FrameHook h;
    return h;
}
}  // namespace

std::map<int, KVTimerList::Entry>& KVTimerList::entries() {
    static std::map<int, Entry> map;
    return map;
}

void KVTimerList::ensureHook() {
    hook().install(engine::FramePhase::Timers,
                   [] { tick(engine::Engine::instance().clock().unscaledTime()); });
}

int KVTimerList::Add(double interval, int repeat, Callback callback) {
    ensureHook();
    int id = nextId++;
    double now = engine::Engine::instance().clock().unscaledTime();
    entries()[id] = Entry{interval, repeat, now + interval, std::move(callback)};
    return id;
}

bool KVTimerList::Exists(int id) { return entries().count(id) > 0; }

void KVTimerList::Remove(int id) { entries().erase(id); }

void KVTimerList::tick(double now) {
    // Ids are collected first because callbacks may add or remove entries; one added meanwhile
    // waits for a later tick.
    std::vector<int> due;
    for (auto& [id, e] : entries()) {
        if (e.due <= now + 1e-9) due.push_back(id);
    }
    for (int id : due) {
        auto it = entries().find(id);
        if (it == entries().end()) continue;  // removed by an earlier callback
        // Copied because the entry may be erased before or during the call.
        Callback cb = it->second.callback;
        if (it->second.remaining == 1) {
            entries().erase(it);
        } else {
            if (it->second.remaining > 1) --it->second.remaining;
            it->second.due += it->second.interval;
            // With interval 1 and due 10, a tick at 10.2 sets 11, but one at 12.5 sets 13.5:
            // missed runs are skipped.
            if (it->second.due <= now) it->second.due = now + it->second.interval;
        }
        try {
            cb();
        } catch (const std::exception& ex) {
            engine::Log::error(std::string("KVSDK/Tools/KVTimer: callback threw: ") + ex.what());
        }
    }
}

void KVTimerList::clear() {
    entries().clear();
    hook().remove();
}

}  // namespace KVSDK
