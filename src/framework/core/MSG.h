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
    static constexpr const char* GAME_ShAKE_CAMERA = "GAME_ShAKE_CAMERA";
    static constexpr const char* GAME_SUPER_GUN = "GAME_SUPER_GUN";
    static constexpr const char* ENERGY_INFINITE = "ENERGY_INFINITE";
    static constexpr const char* EGG_REWARD = "EGG_REWARD";
    static constexpr const char* GAME_END_GOT_COIN = "GAME_END_GOT_COIN";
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
    // Challenge state and equipment (queued).
    static constexpr const char* MSG_ADD_EQUIP_SUC_CHALLENGE = "MSG_ADD_EQUIP_SUC_CHALLENGE";
    static constexpr const char* MSG_EQUIP_LEVEL_CHANGE_CHALLENGE = "MSG_EQUIP_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE = "MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_SELL_EQUIP_SUC_CHALLENGE = "MSG_SELL_EQUIP_SUC_CHALLENGE";
    static constexpr const char* MSG_EQUIP_TO_ROLE_SUC_CHALLENGE = "MSG_EQUIP_TO_ROLE_SUC_CHALLENGE";
    static constexpr const char* MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE = "MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE";
    static constexpr const char* MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE = "MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE = "MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_LEVEL_CHANGED_CHALLENGE = "MSG_ROLE_LEVEL_CHANGED_CHALLENGE";
    static constexpr const char* MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE = "MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_BULLET_LEVEL_CHANGE_CHALLENGE = "MSG_BULLET_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE = "MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_BASE_HP_CHANGE_CHALLENGE = "MSG_ROLE_BASE_HP_CHANGE_CHALLENGE";
    static constexpr const char* MSG_SMALL_STAGE_LENGTH_CHANGE_CHALLENGE = "MSG_SMALL_STAGE_LENGTH_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_HP_CHANGE_CHALLENGE = "MSG_ROLE_HP_CHANGE_CHALLENGE";
    static constexpr const char* MSG_REWARD_BULLET_NUM_CHALLENGE = "MSG_REWARD_BULLET_NUM_CHALLENGE";
    static constexpr const char* MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE = "MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* GAME_MAO_SHAN_PAUSE_CHALLENGE = "GAME_MAO_SHAN_PAUSE_CHALLENGE";
    static constexpr const char* GAME_MAO_SHAN_RESUME_CHALLENGE = "GAME_MAO_SHAN_RESUME_CHALLENGE";
};
