/*
 * Gives senders and listeners of the message bus one shared set of event texts, so that both sides
 * refer to a constant instead of typing the string. The struct has no state and no methods.
 * Payloads are not part of a constant: sender and listener must agree on the type, as Director
 * does by sending a string, a float and an int with the three RES_LOAD names. Many names differ by
 * a single word or suffix, so compare the whole name before picking one.
 */
#pragma once
// Event names of the message bus. A name's value is the name itself, but for the two noted.

struct BASE_MSG {
    static constexpr const char* ADV_CLOSE_NATIVE_BANNER = "ADV_CLOSE_NATIVE_BANNER";
    // Holds the text of ADV_CLOSE_NATIVE_BANNER, not its own name. Compared as text the two
    // constants are equal, so a listener matched by text can't tell which of them the sender used.
    static constexpr const char* ADV_NATIVE_BANNER = "ADV_CLOSE_NATIVE_BANNER";
    // Director::startLoading sends this with a std::string to show, before the old scene's onExit
    // runs.
    static constexpr const char* RES_LOAD_START = "RES_LOAD_START";
    // Director::onTaskProgress sends this with a float, passed on unchanged from the scene's
    // TaskManager. A scene without a TaskManager goes from start to end with no progress event
    // from Director.
    static constexpr const char* RES_LOAD_PROGRESS = "RES_LOAD_PROGRESS";
    // Director::onTaskComplete sends this with the int _sceneOpenId, after the new scene's onEnter
    // has returned. A load reported as failed does not reach it.
    static constexpr const char* RES_LOAD_END = "RES_LOAD_END";
    static constexpr const char* CFG_LOAD_FINISH = "CFG_LOAD_FINISH";
    static constexpr const char* UI_SHOW_TIP = "UI_SHOW_TIP";
    static constexpr const char* UI_PANEL_CLOSED = "UI_PANEL_CLOSED";
    static constexpr const char* MSG_OPEN_PANEL = "MSG_OPEN_PANEL";
    static constexpr const char* WAIT_LOADING_CLOSE = "WAIT_LOADING_CLOSE";
    static constexpr const char* ITEM_CHANGE = "ITEM_CHANGE";
    static constexpr const char* MSG_GUIDE_EVENT = "MSG_GUIDE_EVENT";
    static constexpr const char* VIEW_RESIZE = "VIEW_RESIZE";
    // Show and hide are two events rather than one with a flag, as are key down and key up below.
    static constexpr const char* SYS_SHOW = "SYS_SHOW";
    static constexpr const char* SYS_HIDE = "SYS_HIDE";
    static constexpr const char* SYS_KEY_DOWN = "SYS_KEY_DOWN";
    static constexpr const char* SYS_KEY_UP = "SYS_KEY_UP";
    static constexpr const char* SYS_MOUSE_WHEEL = "SYS_MOUSE_WHEEL";
    static constexpr const char* SYS_RIGHT_MOUSE_DOWN = "SYS_RIGHT_MOUSE_DOWN";
    // The text is SYS_MOUSE_UP, without RIGHT, so a search of logs or data for the constant's own
    // name won't find it. No other constant here holds that text.
    static constexpr const char* SYS_RIGHT_MOUSE_UP = "SYS_MOUSE_UP";
    static constexpr const char* BASE_MGR_LOADED = "BASE_MGR_LOADED";
    static constexpr const char* PANEL_OPEN_COMPLETE = "PANEL_OPEN_COMPLETE";
    static constexpr const char* ITEM_USE = "ITEM_USE";
    static constexpr const char* GOAL_STATE_CHANGE = "GOAL_STATE_CHANGE";
    static constexpr const char* DAILY_SWITCH_ACTIVE = "DAILY_SWITCH_ACTIVE";
    static constexpr const char* QUEST_STATE_CHANGE = "QUEST_STATE_CHANGE";
    static constexpr const char* UP_STATE_CHANGE = "UP_STATE_CHANGE";
    static constexpr const char* PAY_SUC = "PAY_SUC";
    static constexpr const char* MSG_GUIDE_FINISH = "MSG_GUIDE_FINISH";
    static constexpr const char* MSG_STATISTICS_BUTTON_FOCUS = "MSG_STATISTICS_BUTTON_FOCUS";
    static constexpr const char* SDK_RIXA_CHANGED = "SDK_RIXA_CHANGED";
    static constexpr const char* SDK_VIDEO_VISIBLE = "SDK_VIDEO_VISIBLE";
    static constexpr const char* SDK_INSTALL_SHORTCUT_SUC = "SDK_INSTALL_SHORTCUT_SUC";
    static constexpr const char* SDK_GET_SHORTCUT_STATE_SUC = "SDK_GET_SHORTCUT_STATE_SUC";
    static constexpr const char* SDK_OPEN_JUMP_RESULT = "SDK_OPEN_JUMP_RESULT";
    static constexpr const char* SDK_JUMP_GAME_SUC = "SDK_JUMP_GAME_SUC";
    static constexpr const char* SDK_JUMP_GAME_REWARD = "SDK_JUMP_GAME_REWARD";
    static constexpr const char* SDK_LAUNCH_REWARD_RESULT = "SDK_LAUNCH_REWARD_RESULT";
    // Showing has a success and a failure event, while the click below has only a success one.
    static constexpr const char* ADV_SHOW_SUC = "ADV_SHOW_SUC";
    static constexpr const char* ADV_SHOW_FAIL = "ADV_SHOW_FAIL";
    static constexpr const char* ADV_CLICK_SUC = "ADV_CLICK_SUC";
    // The words are in a different order from the ADV_ names above, so a filter on that prefix
    // leaves this one out.
    static constexpr const char* NATIVE_ADV_LOADED = "NATIVE_ADV_LOADED";
    // Success and failure are separate events, and video shares have their own pair below; code
    // waiting for either outcome of a share has to listen to both names of the pair.
    static constexpr const char* SDK_SHARE_SUC = "SDK_SHARE_SUC";
    static constexpr const char* SDK_SHARE_FAIL = "SDK_SHARE_FAIL";
    static constexpr const char* SDK_VIDEO_SHARE_SUC = "SDK_VIDEO_SHARE_SUC";
    static constexpr const char* SDK_VIDEO_SHARE_FAIL = "SDK_VIDEO_SHARE_FAIL";
    static constexpr const char* SDK_EXIT_GAME = "SDK_EXIT_GAME";
    static constexpr const char* SDK_LOGIN_STATE = "SDK_LOGIN_STATE";
    static constexpr const char* SDK_LOGIN_RESULT = "SDK_LOGIN_RESULT";
    static constexpr const char* SDK_FOLLOW_OFFICIAL_ACCOUNT_SUC = "SDK_FOLLOW_OFFICIAL_ACCOUNT_SUC";
    static constexpr const char* SDK_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE_SUC =
        "SDK_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE_SUC";
    static constexpr const char* SDK_PRE_PAY = "SDK_PRE_PAY";
    static constexpr const char* SDK_ADD_ITEM = "SDK_ADD_ITEM";
    static constexpr const char* MSG_GOT_LAUNCH_REWARD = "MSG_GOT_LAUNCH_REWARD";
    static constexpr const char* MSG_ROLE_LEVEL_CHANGED = "MSG_ROLE_LEVEL_CHANGED";
    // The bullet and the base bullet have separate events; listening to one does not cover the
    // other.
    static constexpr const char* MSG_ROLE_BULLET_CHANGED = "MSG_ROLE_BULLET_CHANGED";
    static constexpr const char* MSG_ROLE_BASE_BULLET_CHANGED = "MSG_ROLE_BASE_BULLET_CHANGED";
    static constexpr const char* MSG_STAGE_COIN_PRO_REDUCE = "MSG_STAGE_COIN_PRO_REDUCE";
    // Three separate events share the DI_FU_STAGE stem: can enter, enter, and enter complete. Each
    // is a prefix or near copy of another, so match the full text.
    static constexpr const char* MSG_CAN_ENTER_DI_FU_STAGE = "MSG_CAN_ENTER_DI_FU_STAGE";
    static constexpr const char* MSG_ENTER_DI_FU_STAGE = "MSG_ENTER_DI_FU_STAGE";
    static constexpr const char* MSG_ENTER_DI_FU_STAGE_COMPLETE = "MSG_ENTER_DI_FU_STAGE_COMPLETE";
    static constexpr const char* MSG_LOOP_STAGE_PROP_RESET = "MSG_LOOP_STAGE_PROP_RESET";
    static constexpr const char* MSG_LOOP_STAGE_TIP = "MSG_LOOP_STAGE_TIP";
    static constexpr const char* MSG_OBSTACLEHIT_LOADED = "MSG_OBSTACLEHIT_LOADED";
    static constexpr const char* MSG_HELP_NPC_SUCCESSED = "MSG_HELP_NPC_SUCCESSED";
    // Differs from MSG_ROLE_LEVEL_CHANGED only by the suffix. The two are separate events under an
    // exact match, but a prefix match on the shorter name would catch both.
    static constexpr const char* MSG_ROLE_LEVEL_CHANGED_CHALLENGE = "MSG_ROLE_LEVEL_CHANGED_CHALLENGE";
    // From here several names say CHANGE where the one above says CHANGED; the spelling is part of
    // the text that has to match.
    static constexpr const char* MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE = "MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_BASE_HP_CHANGE_CHALLENGE = "MSG_ROLE_BASE_HP_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE = "MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE =
        "MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE";
    static constexpr const char* MSG_BULLET_LEVEL_CHANGE_CHALLENGE = "MSG_BULLET_LEVEL_CHANGE_CHALLENGE";
    // The suffixed counterpart of MSG_OBSTACLEHIT_LOADED, with a text of its own.
    static constexpr const char* MSG_OBSTACLEHIT_LOADED_CHALLENGE = "MSG_OBSTACLEHIT_LOADED_CHALLENGE";
    // The first of several ENTER and EXIT pairs; a listener that tracks being inside needs both
    // names of a pair.
    static constexpr const char* MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE =
        "MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE";
    static constexpr const char* MSG_BULLET_TIAN_LEI_TRIGGER_EXIT_CHALLENGE =
        "MSG_BULLET_TIAN_LEI_TRIGGER_EXIT_CHALLENGE";
    static constexpr const char* MSG_OBSTACLE_ITEM_DEAD_CHALLENGE = "MSG_OBSTACLE_ITEM_DEAD_CHALLENGE";
    static constexpr const char* MSG_REVIVE_HURT_TRIGGER_ENTER_CHALLENGE =
        "MSG_REVIVE_HURT_TRIGGER_ENTER_CHALLENGE";
    static constexpr const char* MSG_REVIVE_HURT_TRIGGER_EXIT_CHALLENGE =
        "MSG_REVIVE_HURT_TRIGGER_EXIT_CHALLENGE";
    static constexpr const char* MSG_FEI_JIAN_TRIGGER_ENTER_CHALLENGE =
        "MSG_FEI_JIAN_TRIGGER_ENTER_CHALLENGE";
    static constexpr const char* MSG_FEI_JIAN_TRIGGER_EXIT_CHALLENGE = "MSG_FEI_JIAN_TRIGGER_EXIT_CHALLENGE";
    static constexpr const char* MSG_DIVIDED_SHOOT_CHALLENGE = "MSG_DIVIDED_SHOOT_CHALLENGE";
    static constexpr const char* MSG_FOLLOWER_POP_SHOOT_CHALLENGE = "MSG_FOLLOWER_POP_SHOOT_CHALLENGE";
    static constexpr const char* MSG_BA_GUA_JING_POP_SHOOT_CHALLENGE = "MSG_BA_GUA_JING_POP_SHOOT_CHALLENGE";
    static constexpr const char* MSG_REVIVE_CHALLENGE = "MSG_REVIVE_CHALLENGE";
    static constexpr const char* MSG_PAUSE_GAME_OVER_CHALLENGE = "MSG_PAUSE_GAME_OVER_CHALLENGE";
    static constexpr const char* MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE = "MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE";
    static constexpr const char* MSG_SMALL_STAGE_LENGTH_CHANGE_CHALLENGE =
        "MSG_SMALL_STAGE_LENGTH_CHANGE_CHALLENGE";
    // Pairs with the COMPLETE name below, where LOAD_RUN_NODE comes first and START is gone.
    static constexpr const char* MSG_START_LOAD_RUN_NODE_CHALLENGE = "MSG_START_LOAD_RUN_NODE_CHALLENGE";
    static constexpr const char* MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE =
        "MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE";
    static constexpr const char* MSG_WRONG_WAY_START_CHALLENGE = "MSG_WRONG_WAY_START_CHALLENGE";
    static constexpr const char* MSG_RIGHT_WAY_START_CHALLENGE = "MSG_RIGHT_WAY_START_CHALLENGE";
    static constexpr const char* MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE =
        "MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE";
    static constexpr const char* MSG_ROLE_HP_CHANGE_CHALLENGE = "MSG_ROLE_HP_CHANGE_CHALLENGE";
    // Bullet level, bullet rate level and bullet range level are three events with similar names;
    // none of them stands for the others.
    static constexpr const char* MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE =
        "MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_REWARD_BULLET_NUM_CHALLENGE = "MSG_REWARD_BULLET_NUM_CHALLENGE";
    static constexpr const char* MSG_BULLET_RANGE_LEVEL_CHANGE_CHALLENGE =
        "MSG_BULLET_RANGE_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_LING_DANG_POP_SHOOT_TRIGGER_ENTER_CHALLENGE =
        "MSG_LING_DANG_POP_SHOOT_TRIGGER_ENTER_CHALLENGE";
    static constexpr const char* MSG_LING_DANG_POP_SHOOT_TRIGGER_EXIT_CHALLENGE =
        "MSG_LING_DANG_POP_SHOOT_TRIGGER_EXIT_CHALLENGE";
    // The equip level and the equip pin level below are reported separately.
    static constexpr const char* MSG_EQUIP_LEVEL_CHANGE_CHALLENGE = "MSG_EQUIP_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE =
        "MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE";
    static constexpr const char* MSG_ADD_EQUIP_SUC_CHALLENGE = "MSG_ADD_EQUIP_SUC_CHALLENGE";
    // The merge selection uses three names, for cancelling, selecting and being full, which are
    // spread over the next lines. Selling has its own select and cancel names further down, but no
    // full one.
    static constexpr const char* MSG_EQUIP_MERGE_CANCEL_SELECT_ITEM_CHALLENGE =
        "MSG_EQUIP_MERGE_CANCEL_SELECT_ITEM_CHALLENGE";
    static constexpr const char* MSG_SELL_EQUIP_SUC_CHALLENGE = "MSG_SELL_EQUIP_SUC_CHALLENGE";
    static constexpr const char* MSG_EQUIP_READY_TO_SELECT_CHALLENGE = "MSG_EQUIP_READY_TO_SELECT_CHALLENGE";
    static constexpr const char* MSG_EQUIP_CANCEL_SELECT_CHALLENGE = "MSG_EQUIP_CANCEL_SELECT_CHALLENGE";
    static constexpr const char* MSG_EQUIP_MERGE_SELECT_ITEM_FULL_CHALLENGE =
        "MSG_EQUIP_MERGE_SELECT_ITEM_FULL_CHALLENGE";
    // The opposite event is MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, which is worded differently
    // rather than built from the same stem.
    static constexpr const char* MSG_EQUIP_TO_ROLE_SUC_CHALLENGE = "MSG_EQUIP_TO_ROLE_SUC_CHALLENGE";
    static constexpr const char* MSG_EQUIP_MERGE_SELECT_ITEM_CHALLENGE =
        "MSG_EQUIP_MERGE_SELECT_ITEM_CHALLENGE";
    static constexpr const char* MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE = "MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE";
    static constexpr const char* MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE = "MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE";
    static constexpr const char* MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE =
        "MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE";
    // The shop and the shop box have separate reward events, and separate left-time events further
    // down.
    static constexpr const char* MSG_REFRESH_SHOP_REWARD_CHALLENGE = "MSG_REFRESH_SHOP_REWARD_CHALLENGE";
    static constexpr const char* MSG_REFRESH_SHOP_BOX_REWARD_CHALLENGE =
        "MSG_REFRESH_SHOP_BOX_REWARD_CHALLENGE";
    static constexpr const char* MSG_SIGN_STATE_CHANGE_CHALLENGE = "MSG_SIGN_STATE_CHANGE_CHALLENGE";
    // The debug menu starts a stage (payload: the stage id text).
    static constexpr const char* MSG_DEBUG_CHALLENGE_STAGE = "MSG_DEBUG_CHALLENGE_STAGE";
    static constexpr const char* MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE =
        "MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE";
    static constexpr const char* MSG_REFRESH_SHOP_BOX_LEFT_TIME_CHALLENGE =
        "MSG_REFRESH_SHOP_BOX_LEFT_TIME_CHALLENGE";
    static constexpr const char* MSG_EQUIP_SELL_SELECT_ITEM_CHALLENGE =
        "MSG_EQUIP_SELL_SELECT_ITEM_CHALLENGE";
    static constexpr const char* MSG_EQUIP_SELL_CANCEL_SELECT_ITEM_CHALLENGE =
        "MSG_EQUIP_SELL_CANCEL_SELECT_ITEM_CHALLENGE";
    static constexpr const char* MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE =
        "MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE";
    static constexpr const char* MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE = "MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE";
    static constexpr const char* MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE =
        "MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE";
    // This name and the next carry no _CHALLENGE suffix, unlike the other EASTER_EGG names, so a
    // filter on the suffix would miss them.
    static constexpr const char* MSG_EASTER_EGG_GAME_OVER = "MSG_EASTER_EGG_GAME_OVER";
    static constexpr const char* MSG_EASTER_EGG_GAME_START = "MSG_EASTER_EGG_GAME_START";
    static constexpr const char* MSG_EASTER_EGG_ROLE_BULLET_CHANGED_CHALLENGE =
        "MSG_EASTER_EGG_ROLE_BULLET_CHANGED_CHALLENGE";
    static constexpr const char* MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE =
        "MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE";
    // Begins with GAME_ instead of MSG_, as do the weapon, pause and resume names of MAO_SHAN
    // below; don't rely on the prefix to recognise an event.
    static constexpr const char* GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE =
        "GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE";
    static constexpr const char* MSG_DEFEAT_MAO_SHAN_BOSS_CHALLENGE = "MSG_DEFEAT_MAO_SHAN_BOSS_CHALLENGE";
    static constexpr const char* MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE = "MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE";
    static constexpr const char* GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE =
        "GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE";
    static constexpr const char* MSG_MAO_SHAN_GEN_BOSS_CHALLENGE = "MSG_MAO_SHAN_GEN_BOSS_CHALLENGE";
    static constexpr const char* MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE =
        "MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE";
    // Separate from MSG_OBSTACLE_ITEM_DEAD_CHALLENGE: the extra MAO_SHAN makes it another text.
    static constexpr const char* MSG_MAO_SHAN_OBSTACLE_ITEM_DEAD_CHALLENGE =
        "MSG_MAO_SHAN_OBSTACLE_ITEM_DEAD_CHALLENGE";
    // Pause and resume are two events, so a listener holding a paused state needs both.
    static constexpr const char* GAME_MAO_SHAN_PAUSE_CHALLENGE = "GAME_MAO_SHAN_PAUSE_CHALLENGE";
    static constexpr const char* GAME_MAO_SHAN_RESUME_CHALLENGE = "GAME_MAO_SHAN_RESUME_CHALLENGE";
    static constexpr const char* GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE = "GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE";
};
