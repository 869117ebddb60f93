/*
 * Turns game and SDK events into statistics records and sends them to the server. The static post
 * functions end in post, which checks the level bookkeeping, merges the caller's texts with
 * sdkTexts and stores the record as JSON text in KVStatisStorage. tryUploadToServer later takes a
 * batch from there, and the answer commits or aborts it. Pausing reports the online time and the
 * open levels; resuming restarts their clocks. trimSetting must run before the first post, because
 * post drops reports while isStartStatis is false.
 */
#include "sdk/statistics/KVStatisManager.h"

#include <sys/utsname.h>

#include <algorithm>

#include "sdk/core/KVChannelInfo.h"
#include "sdk/core/KVConfig.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVRixa.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/statistics/KVStatisStorage.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVTools.h"
#include "sdk/tools/KVUserDevice.h"

namespace KVSDK {
namespace {
std::string& defaultAddress() {
    static std::string a;
    return a;
}
std::string osDescription() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}
// Whole seconds between two local-millisecond readings, truncated toward zero.
int64_t secondsBetween(int64_t fromMs, int64_t toMs) { return (toMs - fromMs) / 1000; }
}  // namespace

void KVStatisManager::Init() {
    KVLog::logInfo(TAG, "KVStatisManager Init");
    gameStartTimeFormattedStr = KVTools::GetTime("yyyy-MM-dd HH:mm:ss");
    isGameShowDate = KVTools::localMillis();
    auto& bus = KVSDKEventDispatcher::getInstance();
    bus.on(KVCmd::CMD_SDK_RIXA_DID_CHANGE, 2, [this](KVEvent&) { trimSetting(); });
    bus.on(KVCmd::CMD_SDK_ON_GAME_RESUME, 2, [this](KVEvent&) { onForeground(); });
    bus.on(KVCmd::CMD_SDK_ON_GAME_PAUSE, 2, [this](KVEvent&) { onBackground(); });
    trimSetting();
    post(KVStatisReportType::startGame, {gameStartTimeFormattedStr});
}

void KVStatisManager::startWork() {
    auto& self = Instance();
    KVLog::logInfo(TAG, std::string("KVStatisManager startWork:") + (self.isStartStatis ? "True" : "False"));
}

// Reaches accountAddr at the next trimSetting, and then just when the configuration names no
// address.
void KVStatisManager::setDefaultAddress(const std::string& address) { defaultAddress() = address; }

void KVStatisManager::trimSetting() {
    isStartStatis = KVConfig::getIntValue("i_sdk_tallyhub_mode", 0) != 0;
    statisAppid = KVConfig::getStringValue("s_sdk_tallyhub_game_id").value_or("");
    kvsdkVersion = KVConfig::getStringValue("s_sdk_version").value_or("");
    accountAddr = KVConfig::getStringValue("s_sdk_tallyhub_url").value_or(defaultAddress());
    // trimSetting runs again after a settings change, so the timer check prevents a second loop.
    // Switching statistics off leaves the loop running, and queued records can still go out.
    if (isStartStatis && !timer) timer = KVTimer::callLoop(5.0, [this] { tryUploadToServer(); });
}

bool KVStatisManager::postStatisTypeNameData(const std::vector<std::string>& texts) {
    if (texts.empty()) return false;
    auto& names = KVStatisEnum::StatisReportNameDic();
    auto it = names.find(texts[0]);
    if (it == names.end()) return false;
    return postTallyhubWithType(it->second, std::vector<std::string>(texts.begin() + 1, texts.end()));
}

// Selects by number text, so "1" (startGame) and "6" (onlineTime) work here although they have no
// name.
bool KVStatisManager::postTallyData(const std::vector<std::string>& texts) {
    if (texts.empty()) return false;
    auto& types = KVStatisEnum::StatisReportTypeDic();
    auto it = types.find(texts[0]);
    if (it == types.end()) return false;
    return postTallyhubWithType(it->second, std::vector<std::string>(texts.begin() + 1, texts.end()));
}

bool KVStatisManager::postTallyhubWithType(KVStatisReportType type, const std::vector<std::string>& texts) {
    return Instance().post(type, texts);
}

std::vector<std::string> KVStatisManager::sdkTexts(KVStatisReportType type, int64_t duration) {
    using T = KVStatisReportType;
    std::vector<std::string> base = {KVTools::GetTime("yyyy-MM-dd HH:mm:ss"),
                                     KVUserDevice::uuid(),
                                     "",
                                     KVRixa::rixaVersion(),
                                     kvsdkVersion,
                                     KVRixa::rixaChannelId()};
    switch (type) {
        case T::payInfo:
        case T::advInfo:
        case T::rixaRequest:
        case T::onlineTime:
            // Drops the channel id, leaving the five texts these types have positions for.
            base.pop_back();
            break;
        case T::levelComplete:
            // Becomes the fourth of seven SDK texts, which lands at position 11 of the record.
            base.insert(base.begin() + 3, std::to_string(duration));
            break;
        case T::startGame:
            base = {KVUserDevice::uuid(),
                    "",
                    KVUserDevice::uuid(),
                    "",
                    KVConfig::getStringValue("s_game_name").value_or(""),
                    KVRixa::rixaGameId(),
                    "",
                    KVRixa::rixaChannelId(),
                    KVRixa::rixaVersion(),
                    osDescription(),
                    "gameStart",
                    "",
                    kvsdkVersion,
                    "desktop",
                    "",
                    KVChannelInfo::getTypeInfo(KVChannelInfo::Type::sdk).appName};
            break;
        default:
            break;
    }
    return base;
}

bool KVStatisManager::post(KVStatisReportType type, const std::vector<std::string>& texts) {
    using T = KVStatisReportType;
    if (!isStartStatis) {
        KVLog::logInfo(TAG, "KVStatisManager 未开启");
        return false;
    }
    std::vector<int> positions = KVStatisEnum::StanceFromStatisReportType(type);
    if (positions.empty()) {
        KVLog::logWarning(TAG, "KVStatisReportType type错误");
        return false;
    }
    int64_t now = KVTools::localMillis();
    int64_t duration = 0;
    auto open = [&](const std::string& name) {
        return std::find_if(levelStartMsgList.begin(), levelStartMsgList.end(),
                            [&](auto& p) { return p.first == name; });
    };
    if (type == T::levelStart) {
        if (texts.empty()) {
            KVLog::logWarning(TAG, "没有关卡名");
            return false;
        }
        // A level name can be open once; a second start is refused until a levelComplete with "1"
        // or "0" closes it.
        if (open(texts[0]) != levelStartMsgList.end()) {
            KVLog::logWarning(TAG, "该关卡已经开始");
            return false;
        }
        levelStartMsgList.emplace_back(texts[0], now);
        // Kept so that onBackground can repeat the third text in its pause report.
        level_2_isGuide[texts[0]] = texts.size() >= 3 ? texts[2] : "0";
    } else if (type == T::levelComplete) {
        if (texts.size() < 2) {
            KVLog::logWarning(TAG, "没有关卡名");
            return false;
        }
        auto it = open(texts[0]);
        if (it == levelStartMsgList.end()) {
            KVLog::logWarning(TAG, "该关卡并未开始");
            return false;
        }
        duration = secondsBetween(it->second, now);
        // A clock set back or a span above 1000 s counts as 0: 1000 is kept, 1001 becomes 0.
        if (duration < 0 || duration > 1000) duration = 0;
        // Other results, such as "pause" from onBackground, leave the level open so it can still
        // be completed. The duration must be taken before this, because erasing invalidates the
        // iterator.
        if (texts[1] == "1" || texts[1] == "0") {
            level_2_isGuide.erase(texts[0]);
            levelStartMsgList.erase(it);
        }
    }
    std::vector<std::string> sdk = sdkTexts(type, duration);
    std::vector<std::string> merged;
    size_t pos = 0, s = 0, c = 0;
    // Walks the record positions, taking an SDK text where the type reserves one and a caller's
    // text elsewhere. onlineTime reserves 0, 1, 2, 5 and 6, so its two texts land at 3 and 4. Too
    // few caller's texts fail at the first unfilled gap; surplus ones are appended after the last
    // reserved position.
    for (int i = 0; s < sdk.size() || c < texts.size(); ++i) {
        if (pos < positions.size() && positions[pos] == i) {
            if (s >= sdk.size()) {
                KVLog::logWarning(TAG, "SDK上传占位出错");
                return false;
            }
            merged.push_back(sdk[s++]);
            ++pos;
        } else {
            if (c >= texts.size()) {
                KVLog::logWarning(TAG, "GAME上传占位出错");
                return false;
            }
            merged.push_back(texts[c++]);
        }
    }
    KVLog::logInfo(TAG, "数据添加成功");
    Json record = Json::object();
    record["typeid"] = statisAppid + "-" + KVStatisEnum::GetStringFromStatisReportType(type);
    record["updata"] = merged;
    KVStatisStorage::saveItems({KVTools::dump(record)});
    return true;
}

void KVStatisManager::tryUploadToServer() {
    if (KVStatisStorage::inFlight() > 0) {
        // One batch at a time keeps every record in one batch; a batch never answered is sent again.
        if (KVTools::localMillis() - batchStartedAt_ < BATCH_GIVE_UP_MS) return;
        KVLog::logWarning(TAG, "statistics upload got no answer, sending the batch again");
        KVStatisStorage::abortBatch();
    }
    int n = std::min(KVStatis_tallyhub_max_count, KVStatisStorage::cacheNum());
    // Checked before beginBatch, so without an address the records stay queued and no batch is
    // opened.
    if (n == 0 || accountAddr.empty()) return;
    std::vector<std::string> batch = KVStatisStorage::beginBatch(n);
    batchStartedAt_ = KVTools::localMillis();
    std::string body = "[";
    // Each record is already JSON text, so joining with commas gives the array: two records become
    // [r1,r2].
    for (size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i];
    body += "]";
    KVLog::logInfo(TAG, "postString: " + std::to_string(batch.size()) + " records");
    KVHttp::Init();
    int id = KVStatisStorage::currentBatch();
    // The callback captures the batch id, so a late answer names the batch it was sent for, even
    // after that one was given up and another begun.
    KVHttp::Inst->PostEncryption(accountAddr, body, [id](bool ok, const std::string&) {
        if (!KVStatisStorage::exists()) return;
        if (ok) {
            KVLog::logInfo(TAG, "上报成功");
            KVStatisStorage::commitBatch(id);
        } else {
            KVLog::logInfo(TAG, "上报失败");
            KVStatisStorage::abortBatch(id);
        }
    });
}

void KVStatisManager::onForeground() {
    // isGameShow starts true, so a resume without an earlier pause changes nothing.
    if (isGameShow) return;
    isGameShow = true;
    isGameShowDate = KVTools::localMillis();
    // Restarting open levels keeps background time out of their durations: start at 0 s, pause at
    // 30 s, resume at 100 s and complete at 120 s reports 30, then 20.
    for (auto& p : levelStartMsgList) p.second = isGameShowDate;
}

void KVStatisManager::onBackground() {
    if (!isGameShow) return;
    isGameShow = false;
    int64_t seconds = secondsBetween(isGameShowDate, KVTools::localMillis());
    // One full day, 86400 s, is the longest span kept; longer or negative ones count as 0.
    if (seconds < 0 || seconds >= 86401) seconds = 0;
    post(KVStatisReportType::onlineTime, {gameStartTimeFormattedStr, std::to_string(seconds)});
    // post can erase from levelStartMsgList, so the loop runs over a copy.
    auto levels = levelStartMsgList;
    for (auto& p : levels) {
        auto g = level_2_isGuide.find(p.first);
        // These eight texts fill the free positions 3 to 10 of a levelComplete record.
        post(KVStatisReportType::levelComplete,
             {p.first, "pause", "", "", "", "", "", g != level_2_isGuide.end() ? g->second : "0"});
    }
    tryUploadToServer();
}

void KVStatisManager::reportRixaResultWithFailMsg(const std::string& rixaString, const std::string& failMsg) {
    auto& self = Instance();
    std::string status, fail, rixa;
    if (rixaString.empty()) {
        status = "failed";
        fail = KVTools::cutChars(failMsg, 120);
        // A new message starts at 0 and passes while its count is 0 to 4, so a failure text is
        // reported at most five times. Cutting it first makes messages that differ only after the
        // cut share one count.
        int& count = self.rixaFailMsgCountMap[fail];
        if (count > 4) return;
        ++count;
    } else {
        status = "success";
        rixa = KVTools::cutChars(rixaString, 120);
    }
    // The first entry selects the type and is not stored; the second becomes the caller's first
    // text in the record.
    postStatisTypeNameData({"rixaRequest", "rixaRequest", status, fail, rixa});
}

}  // namespace KVSDK
