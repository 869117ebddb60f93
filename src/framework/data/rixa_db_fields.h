/*
 * Holds the one table from which the settings members of rixa_db are generated, so that a
 * setting's type, name and default stand together in a single row. rixa_db.h passes GR_RIXA_FIELDS
 * a macro that turns each row into a static inline member, with the row type ints becoming
 * cfg_ints and so on. GR_ZEROS and GR_INTS write the list defaults inside those rows. Nothing is
 * compiled until the table is expanded, so the place that expands it must already have included
 * <vector> and the cfg_ types, as rixa_db.h does.
 */
#pragma once
// The remote-configuration fields in declaration order, which is also the order a configuration is applied
// in: F(type, name, default). Types as in CfgField.h.

// clang-format off
#define GR_ZEROS(n) (std::vector<int32_t>(n, 0))
// Takes the values themselves, while GR_ZEROS takes a length: GR_INTS(60) is one entry of 60,
// GR_ZEROS(2) is two entries of 0. GR_ZEROS needs round brackets around its arguments for that,
// since braces would make the entries 2 and 0. The outer brackets of both keep the commas of a
// list from splitting it into several arguments when a default is handed on to another macro.
// GR_INTS() is an empty list, so a listAt read at index 0 gives the fallback, whereas GR_ZEROS(82)
// gives 0 for indexes 0 to 81.
#define GR_INTS(...) (std::vector<int32_t>{__VA_ARGS__})
// Calls F once per row with nothing between the rows, so F has to bring its own semicolon or
// comma. The type must complete the name of a cfg_ type: F(int, gold_rain_cd, 10) becomes static
// inline cfg_int gold_rain_cd = 10. A row's name is also its key in a configuration, and
// CHANNEL_FLAGS holds such names as texts, so renaming a row breaks these lookups unseen by the
// compiler. Each row but the last ends in a backslash, and a // comment inside the list would
// swallow the rows after it.
#define GR_RIXA_FIELDS(F) \
    F(ints, ad_interstitial_switchs, GR_INTS()) \
    F(ints, ad_interstitial_ratios, GR_ZEROS(82)) \
    F(ints, ad_banner_switchs, GR_INTS()) \
    F(ints, ad_banner_go_switchs, GR_INTS()) \
    F(ints, ad_banner_ratios, GR_ZEROS(82)) \
    F(ints, ad_embedded_ratios, GR_INTS()) \
    F(ints, ad_video_ratios, GR_ZEROS(21)) \
    F(ints, ad_video_cds, GR_ZEROS(21)) \
    F(ints, ad_video_counts, GR_ZEROS(21)) \
    F(float, ad_inst_cd, 0.5f) \
    F(int, ad_banner_refresh_cd, 10) \
    F(int, ad_btn_mode, 0) \
    F(int, b_inst_or_banner, 0) \
    F(int, native_insert_mode, 1) \
    F(int, b_banner_in_guide, 0) \
    F(int, b_inst_in_guide, 0) \
    F(ints, some_function, GR_ZEROS(10)) \
    F(int, b_open_statics_item, 0) \
    F(int, pop_review_ratio, 0) \
    F(text, url_notice, "") \
    F(int, b_open_follow, 0) \
    F(ints, gold_rain_ratios, GR_ZEROS(2)) \
    F(int, gold_rain_count, 10) \
    F(int, gold_rain_cd, 10) \
    F(ints, share_mode, GR_ZEROS(9)) \
    F(int, share_close_delta_time, 0) \
    F(int, isItemGetShareFirst, 0) \
    F(ints, game_res_version, GR_INTS(0, 1)) \
    F(ints, activity_list, GR_INTS(8, 7, 1, 2, 3, 4, 6)) \
    F(ints, activity_list_version2, GR_INTS(8, 7, 1, 2, 3, 4, 6)) \
    F(int, new_year, 0) \
    F(ints, alert_weights_main, GR_INTS(100, 100, 100, 100, 100, 100, 100, 100, 100)) \
    F(ints, alert_cds_main, GR_INTS(60, 60, 60, 60, 60, 60, 60, 60, 60)) \
    F(ints, alert_orders_main, GR_INTS(1, 2, 3, 4, 5, 6, 7, 8, 9)) \
    F(ints, alert_weights_item, GR_INTS(0)) \
    F(ints, alert_cds_item, GR_INTS(60)) \
    F(ints, alert_orders_item, GR_INTS(1)) \
    F(ints, alert_weights_warp, GR_INTS(100)) \
    F(ints, alert_cds_warp, GR_INTS(60)) \
    F(ints, alert_orders_warp, GR_INTS(1)) \
    F(ints, class_adv_count, GR_ZEROS(3)) \
    F(int, class_unlock_dialog_ratio, 100) \
    F(int, video_share_mode, 0) \
    F(int, video_share_delay_time, 0) \
    F(int, video_ad_close_button, 0) \
    F(int, video_ad_close_delay, 0) \
    F(int, check_mode, 0) \
    F(ints, video_tag_switchs, GR_INTS(100, 100, 100, 100, 100, 100, 100, 100, 100)) \
    F(ints, video_touch_range_modes, GR_ZEROS(8)) \
    F(ints, video_close_alerp_switchs, GR_ZEROS(6)) \
    F(int, video_failed_retry_mode, 0) \
    F(ints, jump_single_switchs, GR_INTS(0)) \
    F(ints, jump_banner_switchs, GR_INTS(0)) \
    F(ints, jump_left_switchs, GR_INTS(0)) \
    F(int, douyin_follow_switch, 0) \
    F(int, ad_flag_style, 0) \
    F(int, b_defaultUnlock, 0) \
    F(text, s_kefu_text, "") \
    F(int, ad_h5, 0) \
    F(bool, isThirdExit, false) \
    F(bool, isAbout, false) \
    F(bool, isShareEnabled, false) \
    F(bool, isPayEnabled, true) \
    F(bool, isKVMoreGame, false) \
    F(bool, isUseSdkRank, false) \
    F(bool, isWebView, false) \
    F(bool, isShowUrlAdIcon, false) \
    F(bool, isSupportRecordShare, false) \
    F(bool, isSupportInstallShortcut, false) \
    F(bool, isSupportFindMinigames, false) \
    F(bool, isSupportRecommendationBtn, false) \
    F(bool, is4399Watermark, false) \
    F(bool, isJumpLeisureEnabled, false) \
    F(bool, isSupportFollowOfficialAccount, false) \
    F(bool, isSupportFavoriteGuide, false) \
    F(bool, isShowAgeLevelInfo, false) \
    F(text, ageLevelInfo, "") \
    F(bool, isSupportVibrate, false) \
    F(bool, isSupportHeadlineImRank, false) \
    F(bool, isSupportLaunchReward, false) \
    F(int, no_grey_easy_mode, 0) \
    F(ints, no_grey_easy_mode_switchs, GR_ZEROS(2)) \
    F(int, random_style, 0) \
    F(int, random_style_cd, 0) \
    F(int, b_open_add_desktop_dialog, 0) \
    F(int, b_advanced_setting, 0) \
    F(int, b_hub_advanced_setting, 0) \
    F(int, b_auto_alert_advanced_setting, 0) \
    F(int, b_free_upgrade_power_dialog, 0) \
    F(int, energyInfiniteAdCount, 3) \
    F(int, b_free_energy_dialog, 0) \
    F(ints, egg_dialog, GR_INTS(0, 10, 3, 10, 20)) \
    F(ints, super_gun_dialog, GR_INTS(100, 0, 0)) \
    F(ints, item_max_counts, GR_INTS(30, 30, 5, 2, 3)) \
    F(int, b_free_upgrade_rate_dialog, 0) \
    F(int, b_first_stage_guide_hit, 0) \
    F(int, b_alert_energy_infinite, 0) \
    F(ints, free_ad_coin_dialog, GR_INTS(0, 30, 20)) \
    F(int, b_click_setting_show_debug, 0) \
    F(int, b_exchange_super_gun_dialog_btn, 0) \
    F(int, b_alert_prize_box, 1) \
    F(ints, stage_b_switchs, GR_INTS(1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14)) \
    F(int, b_stage_b, 1) \
    F(int, b_get_gold_dialog_btn_btm, 0) \
    F(ints, get_gold_dialog, GR_INTS(10, 10, 100, 2)) \
    F(ints, share_btn_switchs, GR_INTS(1, 1)) \
    F(int, b_show_npc_name, 1) \
    F(int, b_exchange_ad_role_level_point_dialog_btn, 0) \
    F(ints, challenge_stage_b_switchs, GR_INTS(1)) \
    F(int, b_challenge_stage_b, 0) \
    F(int, b_enter_challenge, 0) \
    F(int, b_challenge_win_game_dialog_btn_btm, 0) \
    F(ints, challenge_win_game_dialog, GR_INTS(10, 10, 100, 2)) \
    F(ints, challenge_shop_refresh_time, GR_INTS(0, 8, 16)) \
    F(ints, challenge_shop_box_refresh_time, GR_INTS(0, 8, 16)) \
    F(int, b_qq_privacy_btn_text, 0) \
    F(int, b_daren_easter_egg, 0) \
    F(int, b_show_daily_challenge, 1) \
    F(int, b_show_tamotamo_sound, 1) \
    F(int, b_show_mao_shan, 1)
// clang-format on
