#include "sdk/modules/KVModuleCDK.h"

#include "sdk/core/KVConfig.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVRixa.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {
namespace {
std::string& defaultAddress() {
    static std::string a;
    return a;
}
std::string textOf(const Json& v) { return v.is_string() ? v.get<std::string>() : KVTools::dump(v); }
// Drops a double quote directly before "[" and one directly after "]".
std::string unquoteLists(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"' && ((i + 1 < s.size() && s[i + 1] == '[') || (i > 0 && s[i - 1] == ']'))) continue;
        out += s[i];
    }
    return out;
}
}  // namespace

void KVModuleCDK::setDefaultAddress(const std::string& address) { defaultAddress() = address; }

void KVModuleCDK::OnInitModule() {
    KVSDKEventDispatcher::getInstance().on(KVCmd::CMD_USE_CDKEY, 1, [](KVEvent& e) {
        e.stopDispatch();
        requestUseCdk(e.data(), [](const std::optional<Json>& result, const std::optional<KVError>& err) {
            Json reply = Json::object();
            if (!err) {
                KVLog::logInfo(TAG, "useCdk success");
                reply["code"] = 1;
                reply["message"] = "兑换成功";
                reply["data"] = result ? *result : Json(nullptr);
            } else {
                KVLog::logInfo(TAG, "useCdk fail: " + err->errMsg());
                reply["code"] = 0;
                reply["message"] = err->errMsg();
            }
            KVSdkManager::SendMsgToGame(KVCmd::CMD_USE_CDKEY, reply, true);
        });
    });
}

std::pair<std::optional<Json>, std::optional<KVError>> KVModuleCDK::readAnswer(const std::string& body) {
    Json j = Json::parse(body, nullptr, false);
    // The service sends a list as a quoted text whose inside is not escaped: without the quote before
    // "[" and after "]" it is the list itself. Only a body that is not JSON as sent is changed.
    if (!j.is_object()) j = Json::parse(unquoteLists(body), nullptr, false);
    if (!j.is_object()) return {std::nullopt, KVError(0, "兑换服务返回的数据无法解析", "")};
    // The status is a text: the service answers an accepted code with "0" or "1"; a number or no
    // status is a refusal.
    std::string code = "0";
    if (const Json* c = KVTools::GetJsonData(&j, "code"); c && c->is_string()) {
        code = c->get<std::string>();
        if (code == "0") code = "1";
    }
    // The service's "message" member is the result, as "data" is (the later one when it sends both).
    const Json* result = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "data" || it.key() == "message") result = &it.value();
    }
    if (!result || result->is_null()) return {std::nullopt, KVError(0, "result is null", "")};
    Json value = *result;
    if (value.is_string()) {
        // A list sent as an escaped text is the list it holds.
        const std::string& s = value.get_ref<const std::string&>();
        if (!s.empty() && s.front() == '[' && s.back() == ']') {
            Json list = Json::parse(s, nullptr, false);
            if (list.is_array()) value = std::move(list);
        }
    }
    if (code == "1") return {std::move(value), std::nullopt};
    return {std::nullopt, KVError(0, textOf(value), "")};
}

void KVModuleCDK::requestUseCdk(const Json* jsonData, Completion completion) {
    std::string addr = KVConfig::getStringValue("s_sdk_cdk_url").value_or(defaultAddress());
    std::string appId = KVConfig::getStringValue("s_sdk_cdk_app_id").value_or("");
    std::string userId = KVTools::getStringValue(jsonData, "userId").value_or("");
    std::string cdkStr = KVTools::getStringValue(jsonData, "cdkStr").value_or("");
    if (addr.empty() || appId.empty() || userId.empty() || cdkStr.empty()) {
        completion(std::nullopt, KVError(0, "配置错误，请检查配置", ""));
        return;
    }
    KVHttp::Init();
    KVHttp::Query q = {{"userId", KVHttp::percentEncode(userId)},
                       {"cdkStr", KVHttp::percentEncode(cdkStr)},
                       {"appId", KVHttp::percentEncode(appId)},
                       {"channelId", KVHttp::percentEncode(KVRixa::rixaChannelId())}};
    KVLog::logInfo(TAG, "requestUseCdk user " + KVLog::mask(userId) + " code " + KVLog::mask(cdkStr));
    KVHttp::Inst->GetRequest(addr, q, [completion](bool ok, const std::string& text) {
        if (!ok) {
            KVLog::logInfo(TAG, "requestUseCdk fail");
            completion(std::nullopt, KVError(0, text.empty() ? "网络请求失败" : text, ""));
            return;
        }
        KVLog::logInfo(TAG, "requestUseCdk success");
        auto [result, err] = readAnswer(text);
        completion(result, err);
    });
}

}  // namespace KVSDK
