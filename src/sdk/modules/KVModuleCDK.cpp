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
    if (!j.is_object()) return {std::nullopt, KVError(0, "兑换服务返回的数据无法解析", "")};
    // The service may send an array as a quoted text; take it as the array it holds.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_string()) {
            const std::string& s = it.value().get_ref<const std::string&>();
            if (!s.empty() && s.front() == '[' && s.back() == ']') {
                Json arr = Json::parse(s, nullptr, false);
                if (arr.is_array()) it.value() = arr;
            }
        }
    }
    std::string code;
    if (const Json* c = KVTools::GetJsonData(&j, "code")) {
        int n = 0;
        if (c->is_string()) {
            code = c->get<std::string>();
        } else if (KVTools::asStrictInt(*c, n)) {
            code = std::to_string(n);
        }
    }
    const Json* result = KVTools::GetJsonData(&j, "data");
    if (!result) result = KVTools::GetJsonData(&j, "message");
    if (code == "1" && result && !result->is_null()) return {*result, std::nullopt};
    if (!result || result->is_null()) return {std::nullopt, KVError(0, "result is null", "")};
    return {std::nullopt, KVError(0, textOf(*result), "")};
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
