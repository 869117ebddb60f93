#pragma once
// A list of handlers of one event kind; handlers may add or remove handlers while it runs.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Event.h"

namespace engine::ui {

class EventListeners {
  public:
    using Handler = std::function<void(Event&)>;

    int add(Handler h);
    void remove(int id);
    void clear();
    bool empty() const;
    size_t size() const;
    // Runs every handler present when the call starts (a throwing handler is logged and skipped).
    void call(Event& e);

  private:
    struct Entry {
        int id;
        Handler fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace engine::ui
