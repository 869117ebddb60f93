/*
 * Declares the getters for each configuration table and holds _allDbs, the one pointer they all
 * read. GR_CFG_TABLES is expanded here into declarations and in db.cpp into bodies, so a table
 * added to that list gets both. The map and array getters return addresses inside the object that
 * _allDbs owns, so these must not be kept across a reload or reset. The constants at the end give
 * names to the keys of one table.
 */
#pragma once
// The configuration database: the loaded tables and their accessors. Everything answers null before the
// configuration is loaded and for keys or positions that a table does not have.
#include <memory>
#include <string_view>

#include "framework/data/AllDbType.h"

namespace db {

// The loaded tables; null until CfgLoader has parsed the configuration.
inline std::unique_ptr<AllDbType> _allDbs;

// For a table keyed by one column. With item_db this yields get_item_db_map() and two get_item_db
// overloads; a std::string picks the string_view one and an int the long long one. The key
// argument of the macro only becomes the parameter's name.
#define GR_CFG_KEYED(table, key)                    \
    const MapBase<table>* get_##table##_map();      \
    const table* get_##table(std::string_view key); \
    const table* get_##table(long long key);
// For a table whose key names a group of rows: one row needs both the key and its index in the
// group, while the map getter gives access to whole groups.
#define GR_CFG_GROUPED(table, key, index)                            \
    const MapBase<ArrBase<table>>* get_##table##_map();              \
    const table* get_##table(std::string_view key, long long index); \
    const table* get_##table(long long key, long long index);
// For a table without keys: rows are found by position alone, and the whole table comes back as an
// array instead of a map.
#define GR_CFG_LIST(table)                     \
    const ArrBase<table>* get_##table##_arr(); \
    const table* get_##table(long long index);
// The three macros are undefined right after this expansion because db.cpp defines the same names
// again with bodies, and a differing redefinition would not compile.
GR_CFG_TABLES(GR_CFG_KEYED, GR_CFG_GROUPED, GR_CFG_LIST)
#undef GR_CFG_KEYED
#undef GR_CFG_GROUPED
#undef GR_CFG_LIST

// Names of advertisement points (keys of adv_db) that the game's code uses.
struct ADV_DB_ADVNAME {
    // Each constant has the same spelling as its text. A typing slip in the constant's name stops
    // the build, while one in a bare string would only show up at run time as a row that is not
    // found.
    static constexpr const char* free_upgrade_power = "free_upgrade_power";
    static constexpr const char* suc_result_multiple = "suc_result_multiple";
    static constexpr const char* free_energy = "free_energy";
    static constexpr const char* infinite_energy = "infinite_energy";
    static constexpr const char* super_gun = "super_gun";
    static constexpr const char* free_upgrade_rate = "free_upgrade_rate";
    static constexpr const char* free_add_coin = "free_add_coin";
    static constexpr const char* ad_add_prize_count = "ad_add_prize_count";
    // From here on the names end in _challenge. free_energy, infinite_energy and
    // suc_result_multiple exist both with and without that ending, and the two forms are separate
    // keys, so code has to pick the one it means.
    static constexpr const char* free_energy_challenge = "free_energy_challenge";
    static constexpr const char* infinite_energy_challenge = "infinite_energy_challenge";
    static constexpr const char* reward_change_challenge = "reward_change_challenge";
    static constexpr const char* ad_revive_challenge = "ad_revive_challenge";
    static constexpr const char* suc_result_multiple_challenge = "suc_result_multiple_challenge";
    static constexpr const char* equip_sell_price_add_challenge = "equip_sell_price_add_challenge";
    static constexpr const char* ad_upgrade_equip_challenge = "ad_upgrade_equip_challenge";
    static constexpr const char* ad_get_all_reward_challenge = "ad_get_all_reward_challenge";
    static constexpr const char* lose_game_ad_get_double_challenge = "lose_game_ad_get_double_challenge";
    static constexpr const char* win_game_ad_get_double_challenge = "win_game_ad_get_double_challenge";
    static constexpr const char* ad_add_role_level_point_challenge = "ad_add_role_level_point_challenge";
    static constexpr const char* sao_dang_stage_challenge = "sao_dang_stage_challenge";
    static constexpr const char* ad_double_got_reward_challenge = "ad_double_got_reward_challenge";
    static constexpr const char* ad_get_shop_equip_challenge = "ad_get_shop_equip_challenge";
    static constexpr const char* ad_refresh_shop_challenge = "ad_refresh_shop_challenge";
    static constexpr const char* ad_get_shop_box_equip_challenge = "ad_get_shop_box_equip_challenge";
    static constexpr const char* ad_refresh_shop_box_challenge = "ad_refresh_shop_box_challenge";
    static constexpr const char* daily_challenge_ad_count_challenge = "daily_challenge_ad_count_challenge";
    static constexpr const char* ad_bless_challenge = "ad_bless_challenge";
    static constexpr const char* ad_got_equip_challenge = "ad_got_equip_challenge";
    static constexpr const char* ad_replace_prop_challenge = "ad_replace_prop_challenge";
    static constexpr const char* ad_get_all_prop_challenge = "ad_get_all_prop_challenge";
    static constexpr const char* ad_get_gun_challenge = "ad_get_gun_challenge";

    // Repeats the constants above in the order of their declaration, for code that walks them all.
    // Nothing ties the two lists together: a new constant has to be added here as well, or such a
    // loop passes it by. The entries are plain pointers, so compare them as text and not with ==.
    static constexpr const char* all[] = {free_upgrade_power,
                                          suc_result_multiple,
                                          free_energy,
                                          infinite_energy,
                                          super_gun,
                                          free_upgrade_rate,
                                          free_add_coin,
                                          ad_add_prize_count,
                                          free_energy_challenge,
                                          infinite_energy_challenge,
                                          reward_change_challenge,
                                          ad_revive_challenge,
                                          suc_result_multiple_challenge,
                                          equip_sell_price_add_challenge,
                                          ad_upgrade_equip_challenge,
                                          ad_get_all_reward_challenge,
                                          lose_game_ad_get_double_challenge,
                                          win_game_ad_get_double_challenge,
                                          ad_add_role_level_point_challenge,
                                          sao_dang_stage_challenge,
                                          ad_double_got_reward_challenge,
                                          ad_get_shop_equip_challenge,
                                          ad_refresh_shop_challenge,
                                          ad_get_shop_box_equip_challenge,
                                          ad_refresh_shop_box_challenge,
                                          daily_challenge_ad_count_challenge,
                                          ad_bless_challenge,
                                          ad_got_equip_challenge,
                                          ad_replace_prop_challenge,
                                          ad_get_all_prop_challenge,
                                          ad_get_gun_challenge};
};

}  // namespace db
