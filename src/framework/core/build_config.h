#pragma once
// The game's catalogue id and build switches.
struct build_config {
    static constexpr const char* GAME_ID = "game517";
    // Base address of a remote copy of the bundle folder; nothing reads it.
    static constexpr const char* url_path = "";
    // Base address of the resource server that holds the policy documents (the privacy policy and
    // the user agreement). Each build sets its own; this one names no real server.
    static constexpr const char* resource_server_url = "https://res.gaterunner.example";
    // Base address of the statistics service (its batch upload path is added by the uploader).
    static constexpr const char* statistics_server_url = "https://stats.gaterunner.example";
    static inline bool DEBUG_MODE = false;
};
