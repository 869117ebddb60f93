/*
 * Builds one merged configuration from a local default and a remote answer whose keys win. Init
 * merges the local part, then either settles at once or sends the request with a timer as the
 * upper bound. Settling sets _trimedRixa and hands the merged text to the queued waiters; later
 * callers get it immediately. An answer is merged before settling, so waiters still queued then
 * see the remote values, while an answer after the time limit reaches only those who listen for
 * the change event or read again.
 */
#include "sdk/core/KVRixa.h"

#include <cctype>
#include <climits>

#include "sdk/core/KVConfig.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/statistics/KVStatisManager.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {
namespace {
std::string& defaultAddress() {
    static std::string a;
    return a;
}
// Decimal digits with an optional sign and surrounding white space, within 32 bits.
bool parseInt32(const std::string& text, int& out) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t end = n;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (i >= end) return false;
    bool neg = false;
    // Steps past one sign; a sign with nothing after it fails the next check.
    if (text[i] == '+' || text[i] == '-') neg = text[i++] == '-';
    if (i >= end) return false;
    long long v = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
        // Stopping above 2147483648 keeps v from overflowing however long the text is. That value
        // itself must pass here, because "-2147483648" is valid; without the minus it fails the
        // range check below.
        if (v > 2147483648LL) return false;
    }
    if (neg) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

void KVRixa::Init() {
    KVLog::logInfo(TAG, "KVRixa Init");
    auto def = KVConfig::GetJsonData("t_sdk_rixa_default_rixa");
    // Anything but an object is replaced by an empty one, since the merge walks keys.
    _localJsonData = def && def->is_object() ? *def : Json::object();
    trimMergeJsonData();
    KVConfig::Instance().trimMergeJsonData();
    if (KVConfig::getBoolValue("s_common_close_rixa", false)) {
        KVLog::logInfo(TAG, "service rixa is unavailable!");
        setTrimedRixa(true);
    } else {
        requestServiceRixa();
        // With no address the request settles before it returns, and then no time limit is needed.
        if (!_trimedRixa) {
            // The game's start waits for the settled configuration; never longer than this.
            settleTimer_ = KVTimer::callLater(SETTLE_SECONDS, [this] {
                if (_trimedRixa) return;
                KVLog::logWarning(TAG, "remote configuration did not arrive in time, using the default");
                setTrimedRixa(true);
            });
        }
    }
}

void KVRixa::startWork() {
    Instance();
    KVLog::logInfo(TAG, "KVRixa startWork:KVSDK.Base.KVRixa");
}

// The callback may run before this returns, when the configuration has settled, or later from
// setTrimedRixa.
void KVRixa::getTrimRixaString(Waiter callback) {
    auto& self = Instance();
    if (self._trimedRixa) {
        callback(mergeJsonString());
    } else {
        self.callbackList.push_back(std::move(callback));
    }
}

std::string KVRixa::mergeJsonString() { return KVTools::dump(Instance().mergeJsonData); }
std::string KVRixa::localJsonString() { return KVTools::dump(Instance()._localJsonData); }
std::string KVRixa::serviceJsonString() {
    auto& s = Instance()._serviceJsonData;
    return s ? KVTools::dump(*s) : "{}";
}
// Returns a copy, so the value outlasts the next merge.
std::optional<Json> KVRixa::GetJsonData(const std::string& key) {
    const Json* v = KVTools::GetJsonData(&Instance().mergeJsonData, key);
    return v ? std::optional<Json>(*v) : std::nullopt;
}
std::optional<std::string> KVRixa::getStringValue(const std::string& key) {
    return KVTools::getStringValue(&Instance().mergeJsonData, key);
}
bool KVRixa::getBoolValue(const std::string& key, bool def) {
    return KVTools::getBoolValue(&Instance().mergeJsonData, key, def);
}
int KVRixa::getIntValue(const std::string& key, int def) {
    return KVTools::getIntValue(&Instance().mergeJsonData, key, def);
}

std::string KVRixa::rixaGameId() { return KVConfig::getStringValue("s_sdk_rixa_game_id").value_or(""); }
std::string KVRixa::rixaVersion() { return KVConfig::getStringValue("s_sdk_rixa_version").value_or(""); }
std::string KVRixa::rixaChannelId() { return KVConfig::getStringValue("s_sdk_rixa_channel_id").value_or(""); }
void KVRixa::setDefaultAddress(const std::string& address) { defaultAddress() = address; }
bool KVRixa::trimedRixa() { return Instance()._trimedRixa; }

// Rebuilds mergeJsonData from scratch, using the key's prefix to choose the type. Only string
// values take part, so a numeric "code" in the remote answer drops out. For example "i_a":"12"
// becomes the number 12, "t_b":"[1]" becomes an array and "s_c":"12" stays text, while "i_d":"1x"
// is left out with a warning.
void KVRixa::trimMergeJsonData() {
    KVLog::logInfo(TAG, "trimMergeJsonData");
    Json combined = _localJsonData;
    if (_serviceJsonData) {
        for (auto it = _serviceJsonData->begin(); it != _serviceJsonData->end(); ++it)
            combined[it.key()] = it.value();
    }
    Json merged = Json::object();
    for (auto it = combined.begin(); it != combined.end(); ++it) {
        if (!it.value().is_string()) continue;
        const std::string& key = it.key();
        std::string text = it.value().get<std::string>();
        std::string prefix = key.size() >= 2 ? key.substr(0, 2) : "";
        bool ok = true;
        if (prefix == "i_") {
            int v = 0;
            ok = parseInt32(text, v);
            if (ok) merged[key] = v;
        } else if (prefix == "t_" || prefix == "o_") {
            // Exceptions are off, so bad JSON comes back as a discarded value and costs only this
            // key.
            Json v = Json::parse(text, nullptr, false);
            ok = !v.is_discarded();
            if (ok) merged[key] = v;
        } else {
            merged[key] = text;
        }
        if (!ok) KVLog::logWarning(TAG, "conversion fail: key:" + key + " value:" + text);
    }
    mergeJsonData = std::move(merged);
}

void KVRixa::setLocalJsonData(const Json& data) {
    _localJsonData = data.is_object() ? data : Json::object();
    trimMergeJsonData();
}

// The order matters to listeners: during the first event the getters still return the old merge,
// during the second the new one.
void KVRixa::setServiceJsonData(const Json& data) {
    _serviceJsonData = data;
    auto& bus = KVSDKEventDispatcher::getInstance();
    bus.dispatchEvent(KVCmd::CMD_SDK_RIXA_WILL_CHANGE);
    trimMergeJsonData();
    KVLog::logInfo(TAG, "rixa_did_change");
    bus.dispatchEvent(KVCmd::CMD_SDK_RIXA_DID_CHANGE);
}

void KVRixa::setTrimedRixa(bool value) {
    // Set before the waiters run, so one that calls getTrimRixaString again is answered directly
    // instead of joining the queue.
    _trimedRixa = value;
    if (!value) return;
    while (!callbackList.empty()) {
        // Moved out and erased before the call, so each waiter runs once even if it changes the
        // list.
        Waiter w = std::move(callbackList.front());
        callbackList.erase(callbackList.begin());
        w(mergeJsonString());
    }
}

void KVRixa::requestServiceRixa() {
    std::string addr = KVConfig::getStringValue("s_sdk_rixa_addr").value_or(defaultAddress());
    if (addr.empty()) {
        KVLog::logInfo(TAG, "no remote configuration address set, using the default");
        setTrimedRixa(true);
        return;
    }
    KVHttp::Init();
    KVHttp::Query q = {{"gameid", KVHttp::percentEncode(rixaGameId())},
                       {"version", KVHttp::percentEncode(rixaVersion())},
                       {"qudao", KVHttp::percentEncode(rixaChannelId())}};
    // The answer can arrive after shutdown, so the callback captures no this and checks that the
    // singleton exists.
    KVHttp::Inst->GetRequest(addr, q, [](bool ok, const std::string& text) {
        if (KVRixa::exists()) KVRixa::Instance().onAnswer(ok, text);
    });
}

void KVRixa::onAnswer(bool ok, const std::string& text) {
    if (!ok) {
        KVLog::logInfo(TAG, "tally fail.");
        KVStatisManager::reportRixaResultWithFailMsg("", text);
        // Waiters get the default now instead of waiting for the retry.
        setTrimedRixa(true);
        // Only a failed request is tried again, every RETRY_SECONDS while it keeps failing; a
        // malformed or refused answer ends the attempts.
        retryTimer_ = KVTimer::callLater(RETRY_SECONDS, [this] { requestServiceRixa(); });
        return;
    }
    Json body = Json::parse(text, nullptr, false);
    if (!body.is_object()) {
        KVLog::logWarning(TAG, "remote configuration answer is not a JSON object, ignored");
        KVStatisManager::reportRixaResultWithFailMsg("", "malformed answer");
        setTrimedRixa(true);
        return;
    }
    // A missing code counts as 1, so only an explicit -1 refuses the configuration.
    if (KVTools::getIntValue(&body, "code", 1) == -1) {
        std::string mess = KVTools::getStringValue(&body, "mess").value_or("code == -1");
        KVStatisManager::reportRixaResultWithFailMsg("", mess);
        setTrimedRixa(true);
        return;
    }
    // Must come before setTrimedRixa, or the waiters would get the text without the remote values.
    setServiceJsonData(body);
    KVStatisManager::reportRixaResultWithFailMsg(text, "");
    setTrimedRixa(true);
}

}  // namespace KVSDK
