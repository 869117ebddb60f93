/*
 * Lays out text labels afresh on every pass. A pass empties the label list and runs the registered
 * drawers; each label call stores its text at the shared cursor and moves the cursor down by one
 * line height. The list then stays readable until the next pass or reset.
 */
#include "engine/render/ImmediateGui.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
    struct Entry {
        int id;
        ImmediateGui::Drawer fn;
    };
    std::vector<Entry> drawers;
    std::vector<GuiLabel> labels;
    float cursorY = 0;
    int nextId = 1;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

int ImmediateGui::addDrawer(Drawer fn) {
    auto& s = state();
    s.drawers.push_back({s.nextId, std::move(fn)});
    return s.nextId++;
}

void ImmediateGui::removeDrawer(int id) {
    auto& d = state().drawers;
    // An unknown id changes nothing. During a pass the copied drawer still runs, so removal counts
    // from the next pass.
    d.erase(std::remove_if(d.begin(), d.end(), [id](const State::Entry& e) { return e.id == id; }), d.end());
}

void ImmediateGui::space(float pixels) { state().cursorY += pixels; }

void ImmediateGui::label(const std::string& text, const GuiStyle& style) {
    auto& s = state();
    s.labels.push_back({0, s.cursorY, text, style});
    s.cursorY += lineHeight(style.fontSize);
}

// Size 14 gives 17.5 pixels; zero and negative sizes count as 1 and give 1.25.
float ImmediateGui::lineHeight(int fontSize) { return static_cast<float>(std::max(1, fontSize)) * 1.25f; }

void ImmediateGui::runPass() {
    auto& s = state();
    s.labels.clear();
    // A drawing function may remove itself: run over a copy.
    auto drawers = s.drawers;
    for (auto& d : drawers) {
        s.cursorY = 0;  // each drawer lays out its own area from the top-left corner
        if (d.fn) d.fn();
    }
}

const std::vector<GuiLabel>& ImmediateGui::labels() { return state().labels; }

void ImmediateGui::reset() {
    auto& s = state();
    s.drawers.clear();
    s.labels.clear();
    // nextId keeps counting, so an id from before the reset cannot match a later drawer.
    s.cursorY = 0;
}

}  // namespace engine
