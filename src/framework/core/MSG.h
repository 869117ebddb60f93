/*
 * Adds the event names of both run types to those inherited from BASE_MSG, so code can reach
 * either set through MSG. Each constant's text equals its own identifier, which makes a name seen
 * in a log searchable in the code. The struct holds no state and sends nothing itself.
 */
#pragma once
// Event names of the normal and challenge runs.

#include "framework/core/BASE_MSG.h"

struct MSG : BASE_MSG {
    static constexpr const char* GAME_START = "GAME_START";
    static constexpr const char* GAME_OVER = "GAME_OVER";
    static constexpr const char* GAME_NEXT = "GAME_NEXT";
    static constexpr const char* GAME_RESTART = "GAME_RESTART";
    static constexpr const char* GAME_BULLET_POWER_CHANGE = "GAME_BULLET_POWER_CHANGE";
    static constexpr const char* GAME_STAGE_COIN_CHANGE = "GAME_STAGE_COIN_CHANGE";
    static constexpr const char* GAME_END_PK = "GAME_END_PK";
    // The lower-case h is in both the identifier and the text, so code that spells the event out
    // must match it exactly.
    static constexpr const char* GAME_ShAKE_CAMERA = "GAME_ShAKE_CAMERA";
    static constexpr const char* GAME_SUPER_GUN = "GAME_SUPER_GUN";
    static constexpr const char* ENERGY_INFINITE = "ENERGY_INFINITE";
    static constexpr const char* EGG_REWARD = "EGG_REWARD";
    static constexpr const char* GAME_END_GOT_COIN = "GAME_END_GOT_COIN";
    // The names with the _CHALLENGE suffix are separate texts, not variants of one event:
    // GAME_START and GAME_START_CHALLENGE compare as different, so a listener meant for both runs
    // needs both names.
    static constexpr const char* GAME_START_CHALLENGE = "GAME_START_CHALLENGE";
    static constexpr const char* GAME_OVER_CHALLENGE = "GAME_OVER_CHALLENGE";
    static constexpr const char* GAME_BULLET_POWER_CHANGE_CHALLENGE = "GAME_BULLET_POWER_CHANGE_CHALLENGE";
    static constexpr const char* GAME_STAGE_COIN_CHANGE_CHALLENGE = "GAME_STAGE_COIN_CHANGE_CHALLENGE";
    static constexpr const char* GAME_RESTART_CHALLENGE = "GAME_RESTART_CHALLENGE";
    static constexpr const char* GAME_PAUSE_CHALLENGE = "GAME_PAUSE_CHALLENGE";
    static constexpr const char* GAME_RESUME_CHALLENGE = "GAME_RESUME_CHALLENGE";
    static constexpr const char* GAME_PASS_SMALL_STAGE_CHALLENGE = "GAME_PASS_SMALL_STAGE_CHALLENGE";
    static constexpr const char* GAME_PASS_BIG_STAGE_CHALLENGE = "GAME_PASS_BIG_STAGE_CHALLENGE";
    static constexpr const char* GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE =
        "GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE";
    static constexpr const char* GAME_NEXT_CHALLENGE = "GAME_NEXT_CHALLENGE";
    // The challenge state and equipment events are BASE_MSG's (each name is defined once).
};
