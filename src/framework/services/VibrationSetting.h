#pragma once
// The player's vibration switch, kept in the save record under "mgrGameVibrate" (no key means on).
// Every mode's run and the settings screen go through it; mgrGame's vibration calls delegate here.
#include <string>

struct VibrationSetting {
    static constexpr const char* KEY = "mgrGameVibrate";
    static inline bool enabled = true;

    // Reads the switch from the save record.
    static void load();
    // Writes the switch to the save record.
    static void save();
    // Sets and saves the switch; turning it on buzzes once.
    static void setEnabled(bool value);
    // On, and the device can vibrate.
    static bool isEnabled();
    static void vibrate(const std::string& intensity);
    static void reset() { enabled = true; }
};
