/*
 * Defines plain records that become JSON objects and are read back from them. The SDK_RECORD line
 * after a struct lists its fields, and those names are the JSON keys, so renaming a field changes
 * the protocol and a field missing from the list is neither written nor read. Commands go out
 * through SdkBridge::sendToSdk; results are built by the parser registered for their reply name.
 * Reading starts from the initialisers given here, so they decide what an absent key means.
 */
#pragma once
// The records of the SDK command protocol: C_ command payloads, R_ results, their nested records and
// the game-side payloads built from them.
#include <optional>
#include <string>
#include <vector>

#include "framework/services/SdkRecord.h"

namespace SdkStruct {
using Json = nlohmann::ordered_json;

// --- commands ---
struct C_recorderGameVideo {
    std::string action;
    float durationTime = 0;
};
// The names are turned into keys in this order: action "start" with the default duration is
// written as {"action":"start","durationTime":0.0}.
SDK_RECORD(C_recorderGameVideo, action, durationTime)

struct C_shareGameVideo {
    std::string userData;
    std::string videoTag;
};
SDK_RECORD(C_shareGameVideo, userData, videoTag)

struct C_installShortcut {
    std::string userData;
};
SDK_RECORD(C_installShortcut, userData)

struct C_openAdv {
    std::string advId;
    // mgrAdv puts a dumped AdvUserData here: JSON text inside a JSON string, which the receiver of
    // the result has to parse a second time.
    std::string userData;
    std::string tag;
};
SDK_RECORD(C_openAdv, advId, userData, tag)

struct C_closeAdv {
    std::string advId;
    std::string userData;
};
SDK_RECORD(C_closeAdv, advId, userData)

struct C_closeNativeAdv {
    std::string advId;
    // mgrAdv::closeNativeAdv sends 1 for a manual close and 0 otherwise.
    int closeType = 0;
    std::string userData;
};
SDK_RECORD(C_closeNativeAdv, advId, closeType, userData)

struct C_clickNativeAdv {
    std::string advId;
    // Holds the text "null" when mgrAdv::onNativeAdvClick is given no user data.
    std::string userData;
    std::string tag;
};
SDK_RECORD(C_clickNativeAdv, advId, userData, tag)

struct C_openShare {
    // An unset optional still writes its key, with null as value, so the receiver can tell "not
    // given" from an empty text.
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> imagePath;
    std::optional<std::string> url;
    std::optional<std::string> userData;
};
SDK_RECORD(C_openShare, title, content, imagePath, url, userData)

struct C_openJumpGame {
    std::string gameIndex;
    std::string type;
    int count = 0;
};
SDK_RECORD(C_openJumpGame, gameIndex, type, count)

struct C_jumpOtherGame {
    std::string gameIndex;
    std::string type;
    std::string userData;
};
SDK_RECORD(C_jumpOtherGame, gameIndex, type, userData)

struct C_vibrate {
    std::string type;
    std::string intensity;
    // A JSON value embedded as it is, not a dumped text as in the commands with a string userData.
    // Left unset, it is written as null.
    Json userData;
};
SDK_RECORD(C_vibrate, type, intensity, userData)

struct C_SetHeadlineIMRankData {
    int dataType = 0;
    std::string value;
    int priority = 0;
    std::string userData;
};
SDK_RECORD(C_SetHeadlineIMRankData, dataType, value, priority, userData)

struct C_GetHeadlineIMRankData {
    std::string rankType;
    int dataType = 0;
    std::string relationType;
    std::string suffix;
    std::string rankTitle;
    std::string userData;
};
SDK_RECORD(C_GetHeadlineIMRankData, rankType, dataType, relationType, suffix, rankTitle, userData)

struct C_NavigateLaunchRewardScene {
    std::string userData;
};
SDK_RECORD(C_NavigateLaunchRewardScene, userData)

// --- nested ---
struct JumpInfoData {
    std::string index;
    std::string url;
    bool bReceived = false;
    // Converted as a whole: [[1,5],[2,10]] gives two inner lists, while [[1,5],["x"]] fails and
    // leaves rewards empty instead of half filled.
    std::vector<std::vector<int>> rewards;
};
SDK_RECORD(JumpInfoData, index, url, bReceived, rewards)

struct NativeData {
    std::string url;
    std::string desc;
    std::string title;
    std::string targetTitle;
};
SDK_RECORD(NativeData, url, desc, title, targetTitle)

// --- results ---
struct R_channelInfoResult {
    // The flags start as false, so a reply that omits one, or sends it with a wrong type, reads as
    // switched off.
    bool isAbout = false;
    bool isThirdExit = false;
    bool isShareEnabled = false;
    bool isPayEnabled = false;
    bool isKVMoreGame = false;
    bool isUseSdkRank = false;
    bool isWebView = false;
    bool isShowUrlAdIcon = false;
    bool isSupportRecordShare = false;
    bool isSupportInstallShortcut = false;
    bool isSupportFindMinigames = false;
    bool isSupportRecommendationBtn = false;
    bool is4399Watermark = false;
    bool isJumpLeisureEnabled = false;
    bool isSupportFollowOfficialAccount = false;
    bool isSupportFavoriteGuide = false;
    bool isShowAgeLevelInfo = false;
    bool isSupportVibrate = false;
    bool isSupportHeadlineImRank = false;
    bool isSupportLaunchReward = false;
    std::string ageLevelInfo;
    std::string appName;
    std::string findMinigamesImageUrl;
    std::string uuid;
    std::string rixaInfo;
    // An entry that is not an object makes the conversion of the whole list fail, and jumpInfo
    // stays empty. An entry that merely lacks keys is kept with defaults.
    std::vector<JumpInfoData> jumpInfo;
};
SDK_RECORD(R_channelInfoResult, isAbout, isThirdExit, isShareEnabled, isPayEnabled, isKVMoreGame,
           isUseSdkRank, isWebView, isShowUrlAdIcon, isSupportRecordShare, isSupportInstallShortcut,
           isSupportFindMinigames, isSupportRecommendationBtn, is4399Watermark, isJumpLeisureEnabled,
           isSupportFollowOfficialAccount, isSupportFavoriteGuide, isShowAgeLevelInfo, isSupportVibrate,
           isSupportHeadlineImRank, isSupportLaunchReward, ageLevelInfo, appName, findMinigamesImageUrl, uuid,
           rixaInfo, jumpInfo)

struct R_getBaseChannelInfoResult {
    std::string gameName;
    std::string gameLanguage;
    std::string channelName;
    std::string appName;
    bool isShowLicenceInfo = false;
    std::string licenceInfo;
    bool isShowAgeLevelInfo = false;
    std::string ageLevelInfo;
};
SDK_RECORD(R_getBaseChannelInfoResult, gameName, gameLanguage, channelName, appName, isShowLicenceInfo,
           licenceInfo, isShowAgeLevelInfo, ageLevelInfo)

struct R_rixaInfoResult {
    std::string rixaInfo;
};
SDK_RECORD(R_rixaInfoResult, rixaInfo)

struct R_recorderGameVideoResult {
    int code = 0;
};
SDK_RECORD(R_recorderGameVideoResult, code)

struct R_shareGameVideoResult {
    int code = 0;
    std::string msg;
    std::string userData;
};
SDK_RECORD(R_shareGameVideoResult, code, msg, userData)

struct R_installShortcutResult {
    std::string userData;
    std::string msg;
    int code = 0;
};
SDK_RECORD(R_installShortcutResult, userData, msg, code)

struct R_getShortcutStateResult {
    int code = 0;
    int state = 0;
    bool bHasPrompt = false;
    std::string userData;
};
SDK_RECORD(R_getShortcutStateResult, code, state, bHasPrompt, userData)

struct R_shareResult {
    int code = 0;
    std::string msg;
    std::string userData;
};
SDK_RECORD(R_shareResult, code, msg, userData)

struct R_openJumpGame {
    int code = 0;
    std::vector<JumpInfoData> jumpInfo;
    std::string type;
    std::string msg;
};
SDK_RECORD(R_openJumpGame, code, jumpInfo, type, msg)

struct R_jumpOtherGameNormal {
    int code = 0;
    // Taken over in whatever shape the reply has, null included, so a handler must check the type
    // before it reads members.
    Json userData;
    std::string msg;
};
SDK_RECORD(R_jumpOtherGameNormal, code, userData, msg)

struct R_jumpOtherGameReward {
    int code = 0;
    Json userData;
    std::vector<std::vector<int>> rewards;
    std::string msg;
};
SDK_RECORD(R_jumpOtherGameReward, code, userData, rewards, msg)

struct R_SetHeadlineIMRankDataResult {
    int code = 0;
    std::string userData;
    std::string msg;
};
SDK_RECORD(R_SetHeadlineIMRankDataResult, code, userData, msg)

struct R_GetHeadlineIMRankDataResult {
    int code = 0;
    std::string userData;
    std::string msg;
};
SDK_RECORD(R_GetHeadlineIMRankDataResult, code, userData, msg)

struct R_LaunchRewardResult {
    int code = 0;
    std::string userData;
};
SDK_RECORD(R_LaunchRewardResult, code, userData)

struct R_openAdvResult {
    // mgrAdv takes 1 as shown and 0 as failed and sets other codes aside. A reply without a code
    // reads as 0, thus as a failure.
    int code = 0;
    // Expected to bring back the text sent with "/c/openAdv"; mgrAdv finds the advertising point
    // by the advName inside it.
    std::string userData;
    std::string msg;
};
SDK_RECORD(R_openAdvResult, code, userData, msg)

struct R_openNativeAdvResult {
    int code = 0;
    std::string userData;
    std::string msg;
    // If this object is absent or of another type, its texts stay empty and the rest of the result
    // is still read.
    NativeData nativeData;
};
SDK_RECORD(R_openNativeAdvResult, code, userData, msg, nativeData)

struct R_clickAdvResult {
    int code = 0;
    // May be unreadable: mgrAdv then still announces the click, but with an empty payload.
    std::string userData;
};
SDK_RECORD(R_clickAdvResult, code, userData)

// The answer to "/c/closeAdv" and "/c/closeNativeAdv".
struct R_closeAdvResult {
    int code = 0;
    std::string msg;
    std::string advId;
    std::string tag;
    std::string userData;
};
SDK_RECORD(R_closeAdvResult, code, msg, advId, tag, userData)

struct R_clickNativeAdvResult {};
// With no fields there is no list to give SDK_RECORD, so the two converters are written by hand.
// Reading keeps the macro's rule that the data must be an object: a number, for example, throws.
inline void to_json(Json& j, const R_clickNativeAdvResult&) { j = Json::object(); }
inline void from_json(const Json& j, R_clickNativeAdvResult&) {
    sdkjson::requireObject(j, "R_clickNativeAdvResult");
}

}  // namespace SdkStruct

// --- game-side payloads ---
struct AdvUserData {
    // The key that leads from an SDK reply back to the advertising row; an empty or unknown name
    // makes mgrAdv reject the result.
    std::string advName;
    // The caller's text from dispatchAdv. It travels through the SDK's userData and reaches
    // listeners with the show events.
    std::string param;
    // Set by mgrAdv::onNativeAdvClick just before the record is sent.
    bool bClick = false;
};
// Stands outside SdkStruct, as the record does, because the JSON library finds the converters in
// the namespace of their type.
SDK_RECORD(AdvUserData, advName, param, bClick)

struct NativeAdvLoadedData {
    SdkStruct::NativeData nativeData;
    AdvUserData userData;
};
SDK_RECORD(NativeAdvLoadedData, nativeData, userData)

struct ShortcutState {
    bool bHasPrompt = false;
};
SDK_RECORD(ShortcutState, bHasPrompt)

// Constant classes.
struct AdvType {
    // These texts are matched against a row's advType and are the keys of mgrAdv::advCnf, so they
    // have to agree exactly with the table.
    static constexpr const char* video = "video";
    static constexpr const char* interstitial = "interstitial";
    static constexpr const char* banner = "banner";
    static constexpr const char* url = "url";
    static constexpr const char* embedded = "embedded";
};
struct RecordVideoAction {
    static constexpr const char* Start = "start";
    static constexpr const char* Pause = "pause";
    static constexpr const char* Resume = "resume";
    static constexpr const char* Stop = "stop";
};
struct ADV_CLICK_TYPE {
    static constexpr int DEFAULT = 0;
    static constexpr int BUTTON = 1;
    static constexpr int PANEL = 2;
    static constexpr int SCREEN = 3;
    static constexpr int CONTENT = 4;
};
