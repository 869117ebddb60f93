#pragma once
// What the main menu's buttons start. Each mode registers its entry by name at start-up (the normal
// mode "normal"; "challenge" and "vedidov" with theirs); a button whose mode has no entry does nothing.
#include <functional>
#include <string>
#include <vector>

struct ModeEntry {
    // Opens the mode's first screen; the menu closes itself when this returns.
    std::function<void()> enter;
    // The main menu is showing again: the mode drops its "this mode is running" flags.
    std::function<void()> onMainMenu;
};

class ModeLauncher {
  public:
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* CHALLENGE = "challenge";
    static constexpr const char* VEDIDOV = "vedidov";

    // Adds or replaces the entry of one mode.
    static void registerMode(const std::string& name, ModeEntry entry);
    static bool has(const std::string& name);
    // Runs the mode's entry; false (and nothing done) when the mode has none.
    static bool launch(const std::string& name);
    // Tells every mode that the main menu shows.
    static void mainMenuShown();
    static void reset();

  private:
    struct Named {
        std::string name;
        ModeEntry entry;
    };
    static inline std::vector<Named> modes_;
};
