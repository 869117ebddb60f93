/*
 * Answers which features are available by combining two records that are created on first use. The
 * channel record is open to callers by reference, while the sdk record is filled from KVConfig
 * switches and refilled when the remote configuration changes. getTypeInfo returns copies, and the
 * two JSON replies are built from its merged copy plus settings read straight from the
 * configuration.
 */
#include "sdk/core/KVChannelInfo.h"

#include <memory>

#include "sdk/core/KVConfig.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVRixa.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVUserDevice.h"

namespace KVSDK {
namespace {
// The holder is a function-local static, so it exists from the first call on, and reset can empty
// it while the accessors go on working.
std::unique_ptr<KVChannelInfo>& channelPtr() {
    static std::unique_ptr<KVChannelInfo> p;
    return p;
}
std::unique_ptr<KVChannelInfo>& sdkPtr() {
    static std::unique_ptr<KVChannelInfo> p;
    return p;
}
const char* typeName(KVChannelInfo::Type t) {
    switch (t) {
        case KVChannelInfo::Type::channel:
            return "channel";
        case KVChannelInfo::Type::sdk:
            return "sdk";
        default:
            return "merge";
    }
}
}  // namespace

KVChannelInfo::KVChannelInfo(Type t) : type(t) {
    KVLog::logInfo(TAG, std::string("Init type:") + typeName(t));
}

KVChannelInfo& KVChannelInfo::channelRecord() {
    // A new record has every flag off, so the merged view denies each combined capability until
    // the channel's flags have been set.
    if (!channelPtr()) channelPtr() = std::make_unique<KVChannelInfo>(Type::channel);
    return *channelPtr();
}

KVChannelInfo& KVChannelInfo::sdkRecord() {
    if (!sdkPtr()) {
        sdkPtr() = std::make_unique<KVChannelInfo>(Type::sdk);
        // updateSDKInfo reads KVConfig, so KVConfig's own listener for this event must have merged
        // the new values before this one runs. The null check covers an event that arrives after
        // reset, which empties the pointer but leaves this listener registered.
        KVSDKEventDispatcher::getInstance().on(KVCmd::CMD_SDK_RIXA_DID_CHANGE, 1, [](KVEvent&) {
            if (sdkPtr()) sdkPtr()->updateSDKInfo();
        });
        // The first fill cannot wait for a change event, since the constructor leaves the flags
        // off.
        sdkPtr()->updateSDKInfo();
    }
    return *sdkPtr();
}

// A reference taken from channelRecord before this call dangles afterwards. The next access builds
// a new record with default values.
void KVChannelInfo::reset() {
    channelPtr().reset();
    sdkPtr().reset();
}

void KVChannelInfo::updateSDKInfo() {
    // Only the exact value 1 switches a feature on: a missing key reads as 0, and a value of 2
    // also counts as off.
    auto on = [](const char* key) { return KVConfig::getIntValue(key, 0) == 1; };
    // Login has no configuration switch, so the merged login flag simply follows the channel
    // record.
    isLoginEnabled = true;
    isShareEnabled = on("i_sdk_share_mode");
    isSupportRecordShare = on("i_sdk_support_record_share");
    isPayEnabled = on("i_sdk_pay_mode");
    isSupportVibrate = on("i_sdk_phone_vibrate");
    isSupportOpenUrl = on("i_sdk_support_open_url");
    isSupportFollowOfficialAccount = on("i_sdk_support_offical_account");
    isSupportFavoriteGuide = on("i_sdk_support_favorite_guide");
    isSupportInstallShortcut = on("i_sdk_installShortcut_mode");
}

KVChannelInfo KVChannelInfo::getTypeInfo(Type t) {
    if (t == Type::channel) return channelRecord();
    if (t == Type::sdk) return sdkRecord();
    // Working on a copy keeps the live channel record unchanged by the combinations below. Fields
    // that are not combined, such as appName and cardType, keep the channel's values. If the
    // channel allows payment but i_sdk_pay_mode is 0, the merged isPayEnabled is false.
    KVChannelInfo m = channelRecord();
    const KVChannelInfo& s = sdkRecord();
    m.type = Type::merge;
    m.isLoginEnabled = m.isLoginEnabled && s.isLoginEnabled;
    m.isShareEnabled = m.isShareEnabled && s.isShareEnabled;
    m.isSupportRecordShare = m.isSupportRecordShare && s.isSupportRecordShare;
    m.isPayEnabled = m.isPayEnabled && s.isPayEnabled;
    m.isSupportVibrate = m.isSupportVibrate && s.isSupportVibrate;
    m.isSupportOpenUrl = m.isSupportOpenUrl && s.isSupportOpenUrl;
    m.isSupportFollowOfficialAccount = m.isSupportFollowOfficialAccount && s.isSupportFollowOfficialAccount;
    m.isSupportFavoriteGuide = m.isSupportFavoriteGuide && s.isSupportFavoriteGuide;
    m.isSupportInstallShortcut = m.isSupportInstallShortcut && s.isSupportInstallShortcut;
    return m;
}

Json KVChannelInfo::getBaseChannelInfoData() {
    KVChannelInfo m = getTypeInfo(Type::merge);
    Json j = Json::object();
    j["appName"] = m.appName;
    j["gameName"] = KVUserDevice::gameName();
    // A missing setting is sent as an empty text, so the key is present in every reply.
    j["gameLanguage"] = KVConfig::getStringValue("s_sdk_game_language").value_or("");
    j["channelName"] = m.channelName;
    j["isShowLicenceInfo"] = KVConfig::getIntValue("i_sdk_licence_info_mode", 0) == 1;
    j["licenceInfo"] = KVConfig::getStringValue("s_sdk_licence_info").value_or("");
    j["isShowAgeLevelInfo"] = KVConfig::getIntValue("i_sdk_age_level_info_mode", 0) == 1;
    j["ageLevelInfo"] = KVConfig::getStringValue("s_sdk_age_level_info").value_or("");
    return j;
}

Json KVChannelInfo::getsetVersionInfoData() {
    KVChannelInfo m = getTypeInfo(Type::merge);
    Json j = Json::object();
    j["appName"] = m.appName;
    j["cardType"] = m.cardType;
    j["isPayEnabled"] = m.isPayEnabled;
    auto pay = KVConfig::GetJsonData("o_sdk_pay_info");
    // Without payment settings the reply carries an empty object, so a reader can look up members
    // without first testing for null.
    j["payInfo"] = pay ? *pay : Json::object();
    j["isShareEnabled"] = m.isShareEnabled;
    j["isSupportRecordShare"] = m.isSupportRecordShare;
    j["isSupportInstallShortcut"] = m.isSupportInstallShortcut;
    j["isSupportFollowOfficialAccount"] = m.isSupportFollowOfficialAccount;
    j["isSupportFavoriteGuide"] = m.isSupportFavoriteGuide;
    j["kvsdkVersion"] = KVConfig::getStringValue("s_sdk_version").value_or("");
    j["packageVersion"] = KVConfig::getStringValue("s_sdk_app_version_name").value_or("");
    j["rixaChannelId"] = KVRixa::rixaChannelId();
    j["rixaInfo"] = KVRixa::mergeJsonString();
    j["uuid"] = KVUserDevice::uuid();
    j["gameLanguage"] = KVConfig::getStringValue("s_sdk_game_language").value_or("");
    // From here to the return, every key gets a fixed value that depends on neither the records
    // nor the configuration. A capability that should follow the merged record has to be assigned
    // from m, as the flags above are.
    for (const char* k : {"isThirdExit", "isAbout", "isMoreGame", "isKVMoreGame"}) j[k] = false;
    j["sdcardPath"] = "";
    j["isShowUrlAdIcon"] = false;
    j["cdkChannelId"] = "";
    for (const char* k :
         {"isJumpLeisureEnabled", "isUseSdkRank", "isSupportClipboardData", "isSupportFindMinigames"})
        j[k] = false;
    j["findMinigamesImageUrl"] = "";
    j["isSupportRecommendationBtn"] = false;
    j["is4399Watermark"] = false;
    j["referenceBannerHeight"] = 0;
    j["channelUserId"] = "";
    j["isNewUser"] = false;
    j["loginDays"] = 0;
    for (const char* k : {"isSupportChannelMoreGameBox", "isSupportChannelBlockAd", "isSupportJumpList",
                          "isSupportSubscribe", "isSupportGridAd", "isSupportVideoRank"})
        j[k] = false;
    j["customerServiceInfo"] = Json::array();
    j["isSupportContentSecurityCheck"] = false;
    j["appIdOrPkgName"] = "";
    j["isSupportVibrate"] = false;
    j["isSupportOpenUrl"] = false;
    return j;
}

}  // namespace KVSDK
