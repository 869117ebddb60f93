/*
 * Names the item ids as C strings, so two of them must be compared by content: == on const char*
 * compares addresses unless one side is a std::string, as ItemChangeEvent::itemId is.
 */
#pragma once
// Item ids (text, also where numeric).
struct ITEM_ID {
    static constexpr const char* DIAMOND = "1";
    static constexpr const char* COIN = "2";
    static constexpr const char* ENERGY = "3";
    // A _CHALLENGE id is separate from its plain one: COIN is "2", COIN_CHALLENGE "4".
    static constexpr const char* COIN_CHALLENGE = "4";
    static constexpr const char* ENERGY_CHALLENGE = "5";
    static constexpr const char* POWER_LEVEL = "10";
    static constexpr const char* RATE_LEVEL = "11";
    static constexpr const char* POWER_LEVEL_CHALLENGE = "12";
    static constexpr const char* RATE_LEVEL_CHALLENGE = "13";
    static constexpr const char* SAO_DANG_STAGE_COUNT_CHALLENGE = "20";
    static constexpr const char* DAILY_CHALLAENGE_COUNT_CHALLENGE = "30";
    static constexpr const char* DAILY_ADED_COUNT_CHALLENGE = "40";
    static constexpr const char* AD_GOT_EQUIP_COUNT_CHALLENGE = "50";
    static constexpr const char* DAILY_SHOW_MAO_SHAN_LOW_HP_WEAPON_COUNT_CHALLENGE = "51";
};
