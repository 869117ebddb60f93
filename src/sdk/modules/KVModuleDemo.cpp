/*
 * Sets the channel's capability flags and registers one bus handler for each command it simulates.
 * The handlers come from one local helper: each stops the event, builds a JSON reply from the
 * command's data and sends it through KVSdkManager::SendMsgToGame under the matching result
 * command. Two public flags, userIsLogin and followOfficialAccountState, are read when a command
 * arrives, so changing them alters later answers.
 */
#include "sdk/modules/KVModuleDemo.h"

#include <map>

#include "sdk/core/KVChannelInfo.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {
namespace {
std::string text(const Json* d, const char* key, const std::string& def = "") {
    return KVTools::getStringValue(d, key).value_or(def);
}
// Unlike text(), this shows the game an absent advId as JSON null instead of "".
Json advIdOrNull(const Json* d) {
    auto v = KVTools::getStringValue(d, "advId");
    return v ? Json(*v) : Json(nullptr);
}
Json closeAnswer(const Json* d) {
    Json j = Json::object();
    j["code"] = 1;
    j["msg"] = "成功";
    j["advId"] = advIdOrNull(d);
    j["userData"] = text(d, "userData");
    return j;
}
}  // namespace

Json KVModuleDemo::recordingAnswer(const Json* d) {
    static const std::map<std::string, int> codes = {{"start", 1}, {"pause", 2}, {"resume", 3}, {"stop", 4}};
    std::string action = text(d, "action");
    auto it = codes.find(action);
    Json j = Json::object();
    // An action outside the map gives code 0 and the failure text: "pause" answers 2, "foo" or a
    // missing action answers 0.
    j["code"] = it == codes.end() ? 0 : it->second;
    j["msg"] = it == codes.end() ? "模拟失败" : "模拟成功";
    j["action"] = action;
    j["type"] = KVTools::getIntValue(d, "type", 0);
    return j;
}

void KVModuleDemo::OnInitModule() {
    KVLog::logInfo(TAG, "OnInitModule");
    KVChannelInfo& ch = KVChannelInfo::channelRecord();
    ch.isSupportInstallShortcut = ch.isLoginEnabled = ch.isShareEnabled = ch.isSupportRecordShare = true;
    ch.isPayEnabled = ch.isSupportVibrate = ch.isSupportOpenUrl = ch.isSupportFollowOfficialAccount = true;
    ch.isSupportFavoriteGuide = true;
    ch.appName = "demo";

    auto& bus = KVSDKEventDispatcher::getInstance();
    auto answer = [&bus](const std::string& event, const std::string& reply, int priority,
                         std::function<Json(const Json*)> build) {
        // reply and build are captured by copy because the handler runs after OnInitModule has
        // returned.
        bus.on(event, priority, [reply, build](KVEvent& e) {
            // Stopping the event keeps later handlers from sending a second reply for the same
            // command.
            e.stopDispatch();
            KVSdkManager::SendMsgToGame(reply, build(e.data()), true);
        });
    };
    answer(KVCmd::CMD_OPEN_ADV, KVCmd::RECMD_OPENADV_RESULT, 1000, [](const Json* d) {
        Json j = Json::object();
        j["code"] = 1;
        j["msg"] = "成功";
        j["advId"] = advIdOrNull(d);
        // tag falls back to advId, then to "": data with advId "a1" and no tag gets the tag "a1".
        j["tag"] = text(d, "tag", text(d, "advId"));
        j["userData"] = text(d, "userData");
        j["type"] = text(d, "type");
        j["rewardType"] = text(d, "rewardType");
        return j;
    });
    answer(KVCmd::CMD_CLOSE_ADV, KVCmd::RECMD_CLOSEADV_RESULT, 1000, closeAnswer);
    answer(KVCmd::CMD_CLOSE_NATIVE_ADV, KVCmd::RECMD_CLOSENATIVEADV_RESULT, 1000, closeAnswer);
    answer(KVCmd::CMD_CLICK_NATIVE_ADV, KVCmd::RECMD_CLICKNATIVEADV_RESULT, 1000, closeAnswer);
    // Captures this to read userIsLogin at answer time, so the module must outlive its
    // registration on the bus.
    answer(KVCmd::CMD_USER_IS_LOGIN, KVCmd::RECMD_USERISLOGIN_RESULT, 1000, [this](const Json*) {
        Json j = Json::object();
        // The two login replies carry code as text, where the other replies use a number.
        j["code"] = userIsLogin ? "1" : "0";
        j["channelUserId"] = userIsLogin ? "demo_channelUserId" : "";
        return j;
    });
    answer(KVCmd::CMD_USER_LOGIN, KVCmd::RECMD_USERLOGIN_RESULT, 1000, [](const Json*) {
        Json j = Json::object();
        j["code"] = "1";
        j["channelUserId"] = "demo_channelUserId";
        return j;
    });
    answer(KVCmd::CMD_OPEN_SHARE, KVCmd::RECMD_SHARE_RESULT, 1000, [](const Json* d) {
        Json j = Json::object();
        j["code"] = 1;
        j["msg"] = "成功";
        j["userData"] = text(d, "userData");
        return j;
    });
    answer(KVCmd::CMD_OPEN_PAY, KVCmd::RECMD_OPENPAY_RESULT, 1000, [](const Json* d) {
        Json j = Json::object();
        j["code"] = 1;
        j["msg"] = "成功";
        j["payId"] = text(d, "payId");
        j["userData"] = text(d, "userData");
        return j;
    });
    answer(KVCmd::CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE, KVCmd::RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT,
           1000, [this](const Json* d) {
               Json j = Json::object();
               j["code"] = 1;
               // The state is told by type, 1 for following and 2 otherwise; code stays 1 in both
               // cases.
               j["type"] = followOfficialAccountState ? 1 : 2;
               j["userData"] = text(d, "userData");
               return j;
           });
    answer(KVCmd::CMD_FOLLOW_OFFICIAL_ACCOUNT, KVCmd::RECMD_FOLLOWOFFICIALACCOUNT_RESULT, 1000,
           [](const Json* d) {
               Json j = Json::object();
               j["code"] = 1;
               j["type"] = text(d, "type");
               j["userData"] = text(d, "userData");
               return j;
           });
    answer(KVCmd::CMD_INSTALL_SHORTCUT, KVCmd::RECMD_INSTALLSHORTCUT_RESULT, 1000, [](const Json* d) {
        Json j = Json::object();
        j["code"] = 1;
        j["msg"] = "成功";
        j["userData"] = text(d, "userData");
        return j;
    });
    // Registered at priority 1 instead of 1000; its code depends on the action, so this reply can
    // report failure.
    answer(KVCmd::CMD_RECORDER_GAME_VIDEO, KVCmd::RECMD_RECORDERGAMEVIDEO_RESULT, 1, recordingAnswer);
}

}  // namespace KVSDK
