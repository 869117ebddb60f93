/*
 * Keeps a list with one entry per name, searched in order, and runs the callbacks stored there.
 */
#include "ui/common/ModeLauncher.h"

void ModeLauncher::registerMode(const std::string& name, ModeEntry entry) {
    for (auto& m : modes_) {
        if (m.name == name) {
            // Replacing in place keeps names unique, so a search can stop at the first match.
            m.entry = std::move(entry);
            return;
        }
    }
    modes_.push_back({name, std::move(entry)});
}

bool ModeLauncher::has(const std::string& name) {
    for (auto& m : modes_)
        if (m.name == name) return static_cast<bool>(m.entry.enter);
    return false;
}

bool ModeLauncher::launch(const std::string& name) {
    for (auto& m : modes_) {
        if (m.name != name || !m.entry.enter) continue;
        // A copy: the entry may register modes again while it runs.
        auto enter = m.entry.enter;
        enter();
        return true;
    }
    return false;
}

void ModeLauncher::mainMenuShown() {
    // A copy, as a callback may register or reset modes, which could invalidate the loop's
    // iterators.
    auto copy = modes_;
    for (auto& m : copy)
        if (m.entry.onMainMenu) m.entry.onMainMenu();
}

void ModeLauncher::reset() { modes_.clear(); }
