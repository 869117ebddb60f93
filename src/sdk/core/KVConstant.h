/*
 * Gives the parts of the SDK one shared set of texts and numbers, so that sender and receiver
 * cannot drift apart in spelling. Inside KVCmd, the CMD_ constants name requests and
 * notifications, the RECMD_ constants name results, and ignoredGameCommands lists requests to be
 * dropped. The outer struct adds ad states, result codes, default weights and message texts. The
 * strings are inline statics, so the header can be included in many source files without a
 * separate definition. The alias at the end lets other code write KVCmd directly.
 */
#pragma once
// Command and event names of the SDK protocol, and the advertisement constants.
#include <string>
#include <vector>

namespace KVSDK {

struct KVConstant {
    // Go by the text and not by the constant's name, as the two can differ: CMD_SERVERSION holds
    // "/c/setVersion" and CMD_POST_TALLY_DATA holds "/c/postTallyhub".
    struct KVCmd {
        static inline const std::string CMD_GETBASECHANNELINFO = "/c/getBaseChannelInfo";
        static inline const std::string CMD_SERVERSION = "/c/setVersion";
        static inline const std::string CMD_EXITAPPLICATION = "/c/exitApplication";
        static inline const std::string CMD_USE_CDKEY = "/c/useCdkey";
        static inline const std::string CMD_OPEN_ADV = "/c/openAdv";
        static inline const std::string CMD_CLOSE_ADV = "/c/closeAdv";
        static inline const std::string CMD_CLOSE_NATIVE_ADV = "/c/closeNativeAdv";
        static inline const std::string CMD_CLICK_NATIVE_ADV = "/c/clickNativeAdv";
        // The matching result is "/c/payResult", not this text with "Result" added, so a result
        // name cannot be derived from its request and has to be taken from the RECMD_ constants.
        static inline const std::string CMD_OPEN_PAY = "/c/openPay";
        static inline const std::string CMD_POST_TALLY_DATA = "/c/postTallyhub";
        static inline const std::string CMD_GET_ADV_STATE = "/c/getAdvState";
        static inline const std::string CMD_RECORDER_GAME_VIDEO = "/c/recorderGameVideo";
        static inline const std::string CMD_OPEN_SHARE = "/c/openShare";
        static inline const std::string CMD_SHARE_GAME_VIDEO = "/c/shareGameVideo";
        static inline const std::string CMD_USER_LOGIN = "/c/userLogin";
        static inline const std::string CMD_USER_IS_LOGIN = "/c/userIsLogin";
        static inline const std::string CMD_PHONE_VIBRATE = "/c/phoneVibrate";
        static inline const std::string CMD_SDK_ON_GAME_START = "/sdk/onGameStart";
        static inline const std::string CMD_SDK_ON_GAME_PAUSE = "/sdk/onGamePause";
        static inline const std::string CMD_SDK_ON_GAME_RESUME = "/sdk/onGameResume";
        static inline const std::string CMD_SDK_RIXA_WILL_CHANGE = "/sdk/rixa_will_change";
        // On this event KVConfig merges again from KVRixa and KVChannelInfo rereads its switches.
        // The new remote values must therefore be in KVRixa before the event is dispatched.
        static inline const std::string CMD_SDK_RIXA_DID_CHANGE = "/sdk/rixa_did_change";
        // This request and the three after it start with "/sdk/", while their results below start
        // with "/c/". Code that sorts names by prefix sees the two halves of such an exchange in
        // different groups.
        static inline const std::string CMD_FOLLOW_OFFICIAL_ACCOUNT = "/sdk/followOfficialAccount";
        static inline const std::string CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE =
            "/sdk/getFollowOfficialAccountState";
        static inline const std::string CMD_GET_SHORTCUT_STATE = "/sdk/getShortcutState";
        static inline const std::string CMD_INSTALL_SHORTCUT = "/sdk/installShortcut";
        static inline const std::string RECMD_GETBASECHANNELINFO_RESULT = "/c/getBaseChannelInfoResult";
        static inline const std::string RECMD_CHANNELINFO_RESULT = "/c/channelInfoResult";
        static inline const std::string RECMD_RIXAINFO_RESULT = "/c/rixaInfoResult";
        static inline const std::string RECMD_OPENADV_RESULT = "/c/openAdvResult";
        static inline const std::string RECMD_OPENPAY_RESULT = "/c/payResult";
        static inline const std::string RECMD_RECORDERGAMEVIDEO_RESULT = "/c/recorderGameVideoResult";
        static inline const std::string RECMD_SAHREGAMEVIDEO_RESULT = "/c/shareGameVideoResult";
        static inline const std::string RECMD_REWARDADV_RESULT = "/c/rewardAdvResult";
        static inline const std::string RECMD_CLICKADV_RESULT = "/c/clickAdvResult";
        static inline const std::string RECMD_CLOSEADV_RESULT = "/c/closeAdvResult";
        static inline const std::string RECMD_OPENNATIVEADV_RESULT = "/c/openNativeAdvResult";
        static inline const std::string RECMD_CLOSENATIVEADV_RESULT = "/c/closeNativeAdvResult";
        static inline const std::string RECMD_CLICKNATIVEADV_RESULT = "/c/clickNativeAdvResult";
        static inline const std::string RECMD_CLOSEALLADVBYTYPE_RESULT = "/c/closeAllAdvByTypeResult";
        static inline const std::string RECMD_SHARE_RESULT = "/c/shareResult";
        static inline const std::string RECMD_USERLOGIN_RESULT = "/c/userLoginResult";
        static inline const std::string RECMD_USERISLOGIN_RESULT = "/c/userIsLoginResult";
        static inline const std::string RECMD_FOLLOWOFFICIALACCOUNT_RESULT = "/c/followOfficialAccountResult";
        static inline const std::string RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT =
            "/c/getFollowOfficialAccountStateResult";
        static inline const std::string RECMD_GET_INSTALLSHORTCUT_STATE_RESULT = "/c/getShortcutStateResult";
        static inline const std::string RECMD_INSTALLSHORTCUT_RESULT = "/c/installShortcutResult";
        static inline const std::string RECMD_PHONEVIBRATE_RESULT = "/c/phoneVibrateResult";

        // The desktop build's own handling: the exit request ends the game.
        static inline const std::string CMD_EXIT_GAME = "/c/exitGame";
        // Game commands that no part of the in-process SDK serves: taken and dropped on purpose.
        static const std::vector<std::string>& ignoredGameCommands() {
            // Entries are full names including the prefix: "/c/installShortcut" is listed, whereas
            // CMD_INSTALL_SHORTCUT is "/sdk/installShortcut" and is not covered. Some entries,
            // such as "/c/phoneVibrate" and "/c/openShare", equal CMD_ constants above, so a
            // command that gains a handler has to leave this list.
            static const std::vector<std::string> list = {"/c/shareGameVideo",
                                                          "/c/installShortcut",
                                                          "/c/getShortcutState",
                                                          "/c/openAdvancedSetting",
                                                          "/c/openJump",
                                                          "/c/jumpLeisureSubject",
                                                          "/c/phoneVibrate",
                                                          "/c/setHeadlineIMRankData",
                                                          "/c/getHeadlineIMRankData",
                                                          "/c/navigateLaunchRewardScene",
                                                          "/c/recorderGameVideo",
                                                          "/c/openShare"};
            // The list is built once, on the first call, and lives until the program ends, so
            // callers may keep the reference.
            return list;
        }
    };

    // The states start at 1, so a variable left at 0 matches none of them.
    static constexpr int ADV_PRELOAD_STATE_READY = 1, ADV_PRELOAD_STATE_LOADING = 2,
                         ADV_PRELOAD_STATE_NOAD = 3;
    // Compare with the named codes and do not test for non-zero: OBSOLETE is 2 and would pass as a
    // success.
    static constexpr int ADV_RESULT_CODE_SUCCESS = 1, ADV_RESULT_CODE_FAILED = 0,
                         ADV_RESULT_CODE_OBSOLETE = 2;
    // Only the disabled weight is 0, so a test for greater than zero separates it from the other
    // two defaults.
    static constexpr int ADV_MUST_DEFAULT_WEIGHT = 100, ADV_RANDOM_DEFAULT_WEIGHT = 1,
                         ADV_DISABLE_DEFAULT_WEIGHT = 0;
    // The texts are non-ASCII literals, so the file's encoding has to agree with what the compiler
    // expects, or the stored bytes change.
    static inline const std::string ADV_RESULT_MSG_FAILED = "哎呀,广告走丢啦";
    static inline const std::string ADV_RESULT_MSG_SUCCESS = "展示广告成功";
    // This pair reports on loading native ad data, whereas ADV_RESULT_MSG_SUCCESS reports that an
    // ad was displayed. Success here does not mean that anything is on screen.
    static inline const std::string ADV_NATIVE_RESULT_MSG_SUCCESS = "加载原生广告数据成功";
    static inline const std::string ADV_NATIVE_RESULT_MSG_FAIL = "加载原生广告数据失败";
    // Says that the video was not played to its end, which is a different case from an ad that
    // could not be had.
    static inline const std::string ADV_VIDEO_PLAY_FAIL_MSG = "视频未播放完成";
    static inline const std::string ADV_RESULT_MSG_CLICK = "点击广告";
    static inline const std::string ADV_RESULT_MSG_CLOSE = "关闭广告";
    static inline const std::string ADV_NATIVE_OBSOLETE_MSG = "原生广告数据作废";
    // Says that the slot itself was not found, while the next text is for a slot in which no ad is
    // running.
    static inline const std::string ADV_SLOT_NOT_FOUND = "advSlot未找到!";
    static inline const std::string ADV_SLOT_NOT_EXECUTING = "advSlot没有广告执行!";
    static inline const std::string ADV_CLICK_SUCCESS = "点击成功";
    static inline const std::string ADV_CLOSE_SUCCESS = "关闭成功";
    static inline const std::string ADV_CLOSE_FAILED = "关闭失败";
    // Concerns a whole ad type with nothing on display. The two texts after it concern a single
    // ad: its object was not found, or it was not shown.
    static inline const std::string ADV_TYPE_NO_ADV_SHOWING = "此广告类型没有广告展示";
    static inline const std::string ADV_OBJECT_NOT_FOUND = "广告对象未找到";
    static inline const std::string ADV_NOT_SHOW = "广告未展示";
    // For a request that comes too early, before initialisation has created the ad object.
    // ADV_SDK_IS_NOT_INIT instead says that the SDK was not initialised or failed to initialise.
    static inline const std::string ADV_REQUEST_BEFORE_ADV_OBJECT_INIT =
        "广告对象还未创建，初始化还未完成,无法展示广告";
    static inline const std::string ADV_IS_LOADING = "广告加载中,跳过展示";
    static inline const std::string ADV_SDK_IS_NOT_INIT = "sdk未初始化，或初始化失败";
};

using KVCmd = KVConstant::KVCmd;

}  // namespace KVSDK
