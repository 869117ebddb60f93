/*
 * Connects the game to the host in both directions: the command methods send named messages
 * through SdkBridge, and the handlers registered in the constructor take the answers. A handler
 * stores what it learns in static state or db::rixa_db, or passes it on as a KVEventDispatcher
 * event carrying the caller's userData. The channel answer matters most, because exitGame shows
 * its dialog only once isChnResult is set. In debug builds some commands also call their own
 * handler from a timer, so the same result path runs without an answer from the host.
 */
#include "framework/services/mgrSdk.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/build_config.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrAdv.h"

using engine::Log;
using Json = nlohmann::ordered_json;
using namespace SdkStruct;

bool mgrSdk::isChnResult = false;
std::optional<std::string> mgrSdk::h5_channel;
std::optional<std::string> mgrSdk::uuid;
std::vector<JumpInfoData> mgrSdk::_testJumpInfo;
std::optional<R_getBaseChannelInfoResult> mgrSdk::baseChannelInfo;
bool mgrSdk::bExitPanelPoped = false;
bool mgrSdk::bLaunchRewardEnter = false;

namespace {
// The host echoes userData as any JSON value; a text goes on as a text.
std::any userDataPayload(const Json& v) {
    // The std::any holds a std::string for a text and a Json for anything else, so a listener that
    // unpacks it must ask for the matching type. A JSON text "abc" arrives as plain abc, without
    // the quotes that dump() would add.
    if (v.is_string()) return v.get<std::string>();
    return v;
}
}  // namespace

// One command name stands for the whole set: if it is already registered, none of the others are
// tried. A new handler belongs below this check, and this name must not be registered anywhere
// else first, or the rest would be skipped.
mgrSdk::mgrSdk() {
    // Start-up adds a second instance: it shares the first one's handlers and state.
    if (SdkBridge::hasCmd("/c/channelInfoResult")) return;
    SdkBridge::registerCmd<R_channelInfoResult>("/c/channelInfoResult", onChannelInfoResult_V6);
    SdkBridge::registerCmd<R_getBaseChannelInfoResult>("/c/getBaseChannelInfoResult",
                                                       onBaseChannelInfoResult_V6);
    SdkBridge::registerCmd<R_rixaInfoResult>("/c/rixaInfoResult", onRixaInfoResult);
    SdkBridge::registerCmd<R_recorderGameVideoResult>("/c/recorderGameVideoResult",
                                                      onRecorderGameVideoResult);
    SdkBridge::registerCmd<R_shareGameVideoResult>("/c/shareGameVideoResult", onShareGameVideoResult);
    SdkBridge::registerCmd<R_installShortcutResult>("/c/installShortcutResult", onInstallShortcutResult);
    SdkBridge::registerCmd<R_getShortcutStateResult>("/c/getShortcutStateResult", onGetShortcutStateResult);
    SdkBridge::registerCmd<R_shareResult>("/c/shareResult", onShareResult);
    SdkBridge::registerCmd<R_openJumpGame>("/c/openJumpResult", onOpenJumpResult);
    SdkBridge::registerCmd<R_jumpOtherGameNormal>("/c/jumpOtherGameResult", onJumpOtherGameResult);
    SdkBridge::registerCmd<R_jumpOtherGameReward>("/c/jumpOtherGameRewardResult",
                                                  onJumpOtherGameRewardResult);
    SdkBridge::registerCmd<R_SetHeadlineIMRankDataResult>("/c/setHeadlineIMRankDataResult",
                                                          onSetHeadlineIMRankDataResult);
    SdkBridge::registerCmd<R_GetHeadlineIMRankDataResult>("/c/getHeadlineIMRankDataResult",
                                                          onGetHeadlineIMRankDataResult);
    SdkBridge::registerCmd<R_LaunchRewardResult>("/c/launchRewardResult", onLaunchRewardResult);
}

// --- commands ---

void mgrSdk::setVersion() {
    SdkBridge::sendToSdk("/c/setVersion");
    if (build_config::DEBUG_MODE) {
        // Debug builds do not wait for the host.
        Log::info("---> debug模式");
        // Only the configuration and the flag are settled here. The uuid, h5_channel and
        // baseChannelInfo stay as they were until the host answers, so debug code must still cope
        // with empty optionals.
        mgrAdv::hotfixRixa();
        isChnResult = true;
    }
}

void mgrSdk::getBaseChannelInfo() { SdkBridge::sendToSdk("/c/getBaseChannelInfo"); }

void mgrSdk::recordGameVideo(const std::string& action, int durationTime) {
    // Any other action is dropped without a log or an answer, so the caller gets no sign of it.
    if (action != RecordVideoAction::Start && action != RecordVideoAction::Stop) return;
    SdkBridge::sendToSdk("/c/recorderGameVideo",
                         C_recorderGameVideo{action, static_cast<float>(durationTime)});
}

void mgrSdk::shareVideo(const std::string& userData, const std::string& videoTag) {
    // Both hooks are optional. Without isStartRecording the call goes on as if nothing were being
    // recorded; without lastRecordVideoTime the length counts as 0 and the share is refused below.
    if (ServiceHooks::isStartRecording && ServiceHooks::isStartRecording()) return;
    float last = ServiceHooks::lastRecordVideoTime ? ServiceHooks::lastRecordVideoTime() : 0;
    // The limit itself is enough: with minRecordTime at 15, a recording of 14.9 is refused and one
    // of 15 is sent. A refusal shows a toast but dispatches no failure event.
    if (last < minRecordTime) {
        ServiceHooks::toast("视频分享失败");
        Log::info("录屏时长不够!");
        return;
    }
    SdkBridge::sendToSdk("/c/shareGameVideo", C_shareGameVideo{userData, videoTag});
    if (build_config::DEBUG_MODE) {
        // The simulated answer goes through the real handler, so listeners get the same success
        // event. userData is captured by value because the caller's string may be gone when the
        // timer fires.
        Timer::callLater(1.0f, [userData] {
            onShareGameVideoResult(R_shareGameVideoResult{1, "", userData});
            ServiceHooks::toast("[debug]:视频分享成功");
        });
    }
}

void mgrSdk::installShortcut(const std::string& userData) {
    SdkBridge::sendToSdk("/c/installShortcut", C_installShortcut{userData});
}

void mgrSdk::getShortcutState(const std::string& userData) {
    // The install command's struct is reused here, as userData is all that has to be sent.
    SdkBridge::sendToSdk("/c/getShortcutState", C_installShortcut{userData});
}

bool mgrSdk::isInstallShortcut() {
    // This reads the local record written by onInstallShortcutResult and does not ask the host.
    // Any non-empty text counts as installed.
    auto v = FileRecord::getData(RECORD_INSTALL_SHORTCUT);
    return v && !v->empty();
}

void mgrSdk::openAdvancedSetting() { SdkBridge::sendToSdk("/c/openAdvancedSetting"); }

void mgrSdk::thirdExitGame() { SdkBridge::sendToSdk("/c/exitGame"); }

void mgrSdk::exitGame() {
    // With this flag set the exit command goes out at once, and none of the conditions below are
    // looked at.
    if (db::rixa_db::isThirdExit) {
        thirdExitGame();
        return;
    }
    bool mainLoaded = ServiceHooks::isMainPackageLoaded && ServiceHooks::isMainPackageLoaded();
    // The request is silently ignored while a dialog is open, before the channel result is in,
    // before the main package is loaded, or when no dialog hook is set.
    if (bExitPanelPoped || !isChnResult || !mainLoaded || !ServiceHooks::alertDialog) return;
    bExitPanelPoped = true;
    ServiceHooks::alertDialog("要离开游戏了吗？", [](bool yes) {
        if (yes) {
            Log::info("退出游戏");
            thirdExitGame();
        }
        // Cleared for both answers, so a player who says no can be asked again later. The flag is
        // set before the dialog opens, so even a callback run at once leaves it false.
        bExitPanelPoped = false;
    });
}

void mgrSdk::share(const std::string& userData) {
    C_openShare cmd;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/openShare", cmd);
    // The debug simulation reports success (a failure code here would fail every debug share).
    if (build_config::DEBUG_MODE)
        Timer::callLater(0.5f, [userData] { onShareResult(R_shareResult{1, "", userData}); });
}

bool mgrSdk::canShare() {
    return db::rixa_db::isShareEnabled && db::rixa_db::listAt(db::rixa_db::some_function, 0, 0) == 1;
}

bool mgrSdk::canRewardJumpOtherGame() {
    const auto& f = db::rixa_db::some_function;
    // The size test must come first, because it guards the read of index 9. A list of nine entries
    // gives false, and with ten or more the tenth must be exactly 1.
    return f.size() >= 10 && f[9] == 1;
}

void mgrSdk::openJump(const std::string& type, int count) {
    SdkBridge::sendToSdk("/c/openJump", C_openJumpGame{GAME_INDEX, type, count});
}

void mgrSdk::jumpOtherGame(const std::string& gameIndex, const std::string&, const std::string&) {
    Log::info("jumpOtherGame:" + gameIndex);
}

void mgrSdk::openMoreWonderful() { SdkBridge::sendToSdk("/c/jumpLeisureSubject", Json::object()); }

void mgrSdk::vibrate(const std::string& type, const std::optional<std::string>& intensity,
                     const std::string& userData) {
    // The wrapped userData becomes a JSON string value; its content is not parsed as JSON.
    SdkBridge::sendToSdk("/c/phoneVibrate", C_vibrate{type, intensity.value_or("light"), Json(userData)});
}

void mgrSdk::setHeadlineIMRankData(const std::string& value, int dataType, int priority,
                                   const std::string& userData) {
    // The struct is filled by position, and dataType comes before value here, the other way round
    // from this method's parameters.
    SdkBridge::sendToSdk("/c/setHeadlineIMRankData",
                         C_SetHeadlineIMRankData{dataType, value, priority, userData});
    if (build_config::DEBUG_MODE)
        Timer::callLater(0.5f, [userData] { onSetHeadlineIMRankDataResult({1, userData, ""}); });
}

void mgrSdk::getHeadlineIMRankData(const std::string& rankType, const std::string& suffix,
                                   const std::string& rankTitle, const std::string& relationType,
                                   int dataType, const std::string& userData) {
    // The order again differs from the parameter list: dataType and relationType move ahead of
    // suffix and rankTitle. Most of these are strings, so a swapped pair would still compile.
    SdkBridge::sendToSdk("/c/getHeadlineIMRankData", C_GetHeadlineIMRankData{rankType, dataType, relationType,
                                                                             suffix, rankTitle, userData});
    if (build_config::DEBUG_MODE)
        Timer::callLater(0.5f, [userData] { onGetHeadlineIMRankDataResult({1, userData, ""}); });
}

void mgrSdk::navigateLaunchRewardScene() {
    SdkBridge::sendToSdk("/c/navigateLaunchRewardScene", C_NavigateLaunchRewardScene{""});
}

// Both the channel answer and the separate rixaInfo answer pass their text through here.
void mgrSdk::hotfixRixa_V6(const std::string& text) { db::rixa_db::hotfix(text); }

// --- results ---

void mgrSdk::onChannelInfoResult_V6(const R_channelInfoResult& r) {
    // Turning the struct into JSON lets the loop find fields by name: slot i gets the field named
    // CHANNEL_FLAGS[i], and a name that is absent gives false. applyChannel receives the flags by
    // position, so the order of that list and the size 20 must stay in step with it.
    const Json flags = r;
    std::array<bool, 20> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = flags.value(db::rixa_db::CHANNEL_FLAGS[i], false);
    db::rixa_db::applyChannel(values, r.ageLevelInfo);
    _testJumpInfo = r.jumpInfo;
    // An empty name leaves the previous h5_channel in place. Otherwise it is stored in lower case,
    // so "MyApp" becomes "myapp". The unsigned char parameter matters because tolower is undefined
    // for negative values, which bytes outside ASCII can be.
    if (!r.appName.empty()) {
        std::string lower = r.appName;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        h5_channel = lower;
    }
    uuid = r.uuid;
    // The remote text is applied after the channel flags, so it has the last word on a value both
    // of them set. isChnResult follows last, when flags and text are in place.
    hotfixRixa_V6(r.rixaInfo);
    isChnResult = true;
}

void mgrSdk::onBaseChannelInfoResult_V6(const R_getBaseChannelInfoResult& r) { baseChannelInfo = r; }

// This applies new remote text only; the channel flags and isChnResult stay untouched.
void mgrSdk::onRixaInfoResult(const R_rixaInfoResult& r) { hotfixRixa_V6(r.rixaInfo); }

void mgrSdk::onRecorderGameVideoResult(const R_recorderGameVideoResult&) {}

void mgrSdk::onShareGameVideoResult(const R_shareGameVideoResult& r) {
    if (r.code == 1) {
        Log::info("分享视频成功");
        KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_SUC, r.userData);
        return;
    }
    Log::info("分享视频失败");
    // The host's message is shown only if there is one, but the failure event goes out either way.
    if (!r.msg.empty()) ServiceHooks::toast(r.msg);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_FAIL, r.userData);
}

void mgrSdk::onInstallShortcutResult(const R_installShortcutResult& r) {
    // Codes 1 and 2 both count as success. The record is written before the event, so a listener
    // that calls isInstallShortcut already finds it. Other codes give a log line and a toast but
    // no event.
    if (r.code == 1 || r.code == 2) {
        FileRecord::setData(RECORD_INSTALL_SHORTCUT, "1");
        KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, r.userData);
        return;
    }
    Log::warn("添加到桌面失败:" + r.msg);
    ServiceHooks::toast("添加到桌面失败~");
}

void mgrSdk::onGetShortcutStateResult(const R_getShortcutStateResult& r) {
    // Set before the event, which carries only bHasPrompt: a listener that needs to know about
    // support reads this flag.
    db::rixa_db::isSupportInstallShortcut = r.state == 1;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, ShortcutState{r.bHasPrompt});
}

void mgrSdk::onShareResult(const R_shareResult& r) {
    if (r.code == 1) {
        Log::info("分享成功");
        KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_SHARE_SUC, r.userData);
        return;
    }
    Log::info("分享失败");
    // Unlike the video share, the player sees a fixed text here and r.msg is not used.
    ServiceHooks::toast("分享失败");
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_SHARE_FAIL, r.userData);
}

void mgrSdk::onOpenJumpResult(const R_openJumpGame& r) {
    // Success passes the whole result to listeners. A failure is only logged, so a caller waiting
    // for the event hears nothing.
    if (r.code == 1) {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, r);
        return;
    }
    Log::error("互推列表获取失败：" + r.type + r.msg);
}

void mgrSdk::onJumpOtherGameResult(const R_jumpOtherGameNormal& r) {
    if (r.code == 1) {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_SUC, userDataPayload(r.userData));
        return;
    }
    Log::info(r.msg);
}

void mgrSdk::onJumpOtherGameRewardResult(const R_jumpOtherGameReward& r) {
    if (r.code != 1) {
        Log::warn("onJumpOtherGameRewardResult no reward:" + r.msg);
        return;
    }
    // Only the first entry is credited, even if the host sends more. An entry [1001, 5] adds 5 of
    // item "1001" if that id is in the item table, while [1001, 0] and [1001] are refused.
    if (!r.rewards.empty()) {
        // The reward comes from outside: only a known item, a whole pair and a positive amount count.
        const auto& first = r.rewards[0];
        std::string itemId = first.empty() ? "" : std::to_string(first[0]);
        // The order of the tests matters: the size is checked before first[1] is read, and an
        // empty entry is turned away before its empty id is looked up.
        if (first.size() < 2 || first[1] <= 0 || !db::get_item_db(itemId)) {
            Log::warn("onJumpOtherGameRewardResult bad reward refused: " + Json(first).dump());
        } else if (mItem::Inst) {
            mItem::Inst->addItem(itemId, first[1], -1);
        }
    }
    // The event goes out for every answer with code 1, even when the reward was empty, refused or
    // could not be added because mItem::Inst is null. It therefore does not prove that an item was
    // credited.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_REWARD, userDataPayload(r.userData));
}

void mgrSdk::onSetHeadlineIMRankDataResult(const R_SetHeadlineIMRankDataResult&) {}

void mgrSdk::onGetHeadlineIMRankDataResult(const R_GetHeadlineIMRankDataResult&) {}

void mgrSdk::onLaunchRewardResult(const R_LaunchRewardResult&) {
    // The flag is set before the event and stays set, so code that starts listening too late can
    // still check it. Within this class only reset() clears it.
    bLaunchRewardEnter = true;
    KVEventDispatcher::DispatchEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT);
}

// Registered handlers, values in db::rixa_db and the saved shortcut record are not touched, so a
// test that changes those must restore them itself.
void mgrSdk::reset() {
    isChnResult = false;
    h5_channel.reset();
    uuid.reset();
    _testJumpInfo.clear();
    baseChannelInfo.reset();
    bExitPanelPoped = false;
    bLaunchRewardEnter = false;
}
