#pragma once
// The game's catalogue id and build switches.
struct build_config {
    static constexpr const char* GAME_ID = "game517";
    // Base address of a remote copy of the bundle folder; nothing reads it.
    static constexpr const char* url_path = "";
    static inline bool DEBUG_MODE = false;
};
