/*
 * Carries commands from the game to the SDK and replies back, after loading the configured modules
 * one at a time. JsonAPI turns a JSON text into a bus event; the handlers registered here act on
 * it and answer through SendMsgToGame, which queues the reply for pump or sends it after a short
 * delay. Core handlers exist once the modules are loaded, the ad handlers only after the game's
 * version command and a settled remote configuration. Queued replies are held until that version
 * command has arrived.
 */
#include "sdk/core/KVSdkManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "sdk/ads/KVAdvItem.h"
#include "sdk/ads/KVAdvManager.h"
#include "sdk/core/KVChannelInfo.h"
#include "sdk/core/KVConfig.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVJSBridge.h"
#include "sdk/core/KVModuleRegistry.h"
#include "sdk/core/KVRixa.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/core/KVSdkModule.h"
#include "sdk/statistics/KVStatisManager.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {
namespace {
// Kept outside the manager, so a handler can be set before Init has run.
std::function<void()>& exitHandler() {
    static std::function<void()> h;
    return h;
}
std::string textMember(const Json* data, const std::string& key, const std::string& def) {
    return KVTools::getStringValue(data, key).value_or(def);
}
}  // namespace

void KVSdkManager::Init(StartCallback callback, ReplyCallback resCallback) {
    // The SDK's info lines are on from its start (secrets in them are masked).
    KVLog::isDebug = true;
    KVLog::logInfo(TAG, "init");
    auto& self = Instance();
    self.responeCallback = std::move(resCallback);
    // A second start only replaces the reply callback: modules and handlers exist once.
    if (self.initCalled_) {
        // Once started, the callback is answered here; while modules are still loading, it joins
        // startWaiters_ and runs after the first caller's.
        if (self.started_) {
            if (callback) callback(true);
        } else if (callback) {
            self.startWaiters_.push_back(std::move(callback));
        }
        return;
    }
    self.initCalled_ = true;
    KVJSBridge::startWork();
    KVHttp::Init();
    // Runs when the module list is used up, possibly long after Init returned. Handlers are
    // registered before the game-start event, so commands sent by its listeners already find them.
    self.InitModuleClass([&self, callback] {
        self.registerCoreHandlers();
        self.pumpTimer_ = KVTimer::callLoop(0.1, [&self] { self.pump(); });
        KVRixa::startWork();
        KVStatisManager::startWork();
        KVAdvManager::startWork();
        KVSDKEventDispatcher::getInstance().dispatchEvent(KVCmd::CMD_SDK_ON_GAME_START);
        self.started_ = true;
        KVLog::logInfo(TAG, "KVSDK 初始化成功");
        if (callback) callback(true);
        auto waiters = std::move(self.startWaiters_);
        for (auto& w : waiters) w(true);
    });
}

// Resolves the comma-separated list to registered classes, then fixes the loading order. Names are
// taken exactly as written, without trimming. An unknown one is logged and passed over, and a
// repeated one counts once: "KVModuleCDK,KVModuleDemo,KVModuleCDK" gives two entries.
void KVSdkManager::InitModuleClass(std::function<void()> done) {
    moduleObjectCache.clear();
    auto listText = KVConfig::getStringValue("s_sdk_module_list");
    if (!listText || listText->empty()) {
        KVLog::logError(TAG,
                        "There are not module_list in config, please check out the package configuration");
        return;
    }
    std::vector<std::pair<std::string, std::string>> found;  // simple name, full name
    size_t start = 0;
    while (true) {
        size_t comma = listText->find(',', start);
        std::string n =
            listText->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::string full = KVModuleRegistry::fullName(n);
        const auto* factory = KVModuleRegistry::find(full);
        if (!factory) {
            KVLog::logError(
                TAG, "Module " + n + " does not exist in config, please check out the package configuration");
        } else if (std::none_of(found.begin(), found.end(), [&](auto& p) { return p.first == n; })) {
            found.emplace_back(n, full);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Shared, because the loading continues in callbacks after this function has returned.
    auto ordered = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    // These names go first, in this order whatever the list says; the rest keep their list order.
    // With all three registered, "KVModuleDemo,KVModuleVivo,KVModuleWeixin" loads Weixin, Vivo,
    // Demo.
    for (const char* first : {"KVModuleWeixin", "KVModuleVivo", "KVModuleHeadLine", "KVModuleViroQg"}) {
        for (auto& p : found) {
            if (p.first == first) ordered->push_back(p);
        }
    }
    for (auto& p : found) {
        if (std::none_of(ordered->begin(), ordered->end(), [&](auto& q) { return q.first == p.first; }))
            ordered->push_back(p);
    }
    InitModuleInstance(ordered, std::move(done));
}

// Loads the front module and returns; the next one starts when this one is configured or its time
// is up. The loop itself repeats only for entries that yield no usable module, and done runs when
// the list is empty.
void KVSdkManager::InitModuleInstance(std::shared_ptr<std::vector<std::pair<std::string, std::string>>> list,
                                      std::function<void()> done) {
    while (true) {
        if (list->empty()) {
            KVLog::logInfo(TAG, "全部 module 加载成功");
            done();
            return;
        }
        // Plain names, not a structured binding: lambdas below capture them.
        const std::string simple = list->front().first;
        const std::string full = list->front().second;
        list->erase(list->begin());
        const auto* factory = KVModuleRegistry::find(full);
        std::unique_ptr<KVModuleBase> module = factory ? (*factory)() : nullptr;
        if (!module || !dynamic_cast<KVSdkModule*>(module.get())) {
            KVLog::logError(TAG, "Module " + simple + " is illegal");
            continue;
        }
        KVLog::logInfo(TAG, "开始加载 module：" + full);
        // The raw pointer is needed below, as ownership moves to moduleObjectCache, which keeps
        // the module alive.
        KVModuleBase* m = module.get();
        moduleObjectCache.push_back(std::move(module));
        m->construct(full);
        // Shared by the module's action and the timer. Whichever comes first sets it and goes on,
        // so a module that configures after its time limit does not start the rest of the list
        // again.
        auto continued = std::make_shared<bool>(false);
        auto next = [this, list, done, continued, full] {
            if (*continued) return;
            *continued = true;
            KVLog::logInfo(TAG, "加载成功 module：" + full);
            InitModuleInstance(list, done);
        };
        // construct may already have configured the module. The action then runs inside this call,
        // and no time limit is needed.
        if (m->configSuccess()) {
            m->OnInitWithAction(next);
            return;
        }
        m->OnInitWithAction(next);
        // A module that runs out of time stays in moduleObjectCache; only the waiting for it ends.
        pending_.push_back(KVTimer::callLater(MODULE_CONFIG_SECONDS, [this, list, done, continued, full] {
            if (*continued) return;
            *continued = true;
            KVLog::logWarning(TAG, "module " + full + " did not finish configuring in time, skipped");
            InitModuleInstance(list, done);
        }));
        return;
    }
}

void KVSdkManager::registerCoreHandlers() {
    auto& bus = KVSDKEventDispatcher::getInstance();
    bus.on(KVCmd::CMD_GETBASECHANNELINFO, 1, [](KVEvent& e) {
        e.stopDispatch();
        // Sent past the queue, because the game may ask for this before its version command opens
        // pump.
        SendMsgToGame(KVCmd::RECMD_GETBASECHANNELINFO_RESULT, KVChannelInfo::getBaseChannelInfoData(), false);
    });
    bus.on(KVCmd::CMD_SERVERSION, 1, [this](KVEvent& e) {
        e.stopDispatch();
        // Opens the queue for pump at once, while the version reply itself waits for the settled
        // configuration.
        isSetVersion = true;
        KVRixa::getTrimRixaString([this](const std::string&) {
            SendMsgToGame(KVCmd::RECMD_CHANNELINFO_RESULT, KVChannelInfo::getsetVersionInfoData(), true);
            registerAfterVersionHandlers();
        });
    });
    bus.on(KVCmd::CMD_POST_TALLY_DATA, 1, [](KVEvent& e) {
        e.stopDispatch();
        std::vector<std::string> texts;
        if (const Json* d = e.data(); d && d->is_array()) {
            // Strings go through unchanged and other values as their JSON text; data that is not
            // an array gives an empty list.
            for (auto& v : *d) texts.push_back(v.is_string() ? v.get<std::string>() : KVTools::dump(v));
        }
        KVStatisManager::postStatisTypeNameData(texts);
    });
    bus.on(KVCmd::CMD_EXIT_GAME, 1, [](KVEvent& e) {
        e.stopDispatch();
        KVLog::logInfo(TAG, "exit requested");
        // A handler set by the host replaces the delayed engine quit.
        if (exitHandler()) {
            exitHandler()();
        } else {
            KVTimer::callLater(EXIT_DELAY_SECONDS, [] { engine::Engine::instance().requestQuit(0); });
        }
    });
    for (const auto& cmd : KVCmd::ignoredGameCommands()) {
        // Stopping the event here gives these commands a log line and no reply.
        bus.on(cmd, 1, [](KVEvent& e) {
            e.stopDispatch();
            KVLog::logInfo(TAG, "no service for " + e.eventName() + " in this build, ignored");
        });
    }
}

void KVSdkManager::registerAfterVersionHandlers() {
    auto& bus = KVSDKEventDispatcher::getInstance();
    // An SDK event and not a game command, so it is not stopped and other listeners still get it.
    bus.on(KVCmd::CMD_SDK_RIXA_DID_CHANGE, 1,
           [](KVEvent&) { SendMsgToGame(KVCmd::RECMD_RIXAINFO_RESULT, resultRixaInfo(), true); });
    bus.on(KVCmd::CMD_OPEN_ADV, 1, [](KVEvent& e) {
        e.stopDispatch();
        // Without data a JSON null is passed on, and advId falls back to an empty string.
        Json data = e.data() ? *e.data() : Json(nullptr);
        KVAdvManager::openAdv(textMember(&data, "advId", ""), data, [](KVAdvItem& item) {
            SendMsgToGame(KVCmd::RECMD_OPENADV_RESULT, resultOpenAdv(item), true);
        });
    });
    bus.on(KVCmd::CMD_CLOSE_ADV, 1, [](KVEvent& e) {
        e.stopDispatch();
        // Only closeType 1 passes true; a missing closeType counts as 0. The native variant below
        // passes false whatever the data says.
        KVAdvManager::closeAdv(textMember(e.data(), "advId", ""),
                               KVTools::getIntValue(e.data(), "closeType", 0) == 1);
        SendMsgToGame(KVCmd::RECMD_CLOSEADV_RESULT, resultCloseAdv(e.data()), true);
    });
    bus.on(KVCmd::CMD_CLOSE_NATIVE_ADV, 1, [](KVEvent& e) {
        e.stopDispatch();
        KVAdvManager::closeAdv(textMember(e.data(), "advId", ""), false);
        SendMsgToGame(KVCmd::RECMD_CLOSENATIVEADV_RESULT, resultCloseAdv(e.data()), true);
    });
    bus.on(KVCmd::CMD_CLICK_NATIVE_ADV, 1, [](KVEvent& e) {
        e.stopDispatch();
        KVAdvManager::clickAdv(textMember(e.data(), "advId", ""));
        SendMsgToGame(KVCmd::RECMD_CLICKNATIVEADV_RESULT, resultCloseAdv(e.data()), true);
    });
}

Json KVSdkManager::resultOpenAdv(const KVAdvItem& item) {
    bool ok = item.state == KVAdvItem::ItemState::success;
    const Json* d = &item.advData;
    Json j = Json::object();
    j["code"] = ok ? 1 : 0;
    j["msg"] = ok ? "成功" : "失败";
    j["advId"] = item.advId;
    j["tag"] = item.tag;
    j["userData"] = textMember(d, "userData", "");
    // type and rewardType appear only in a successful result.
    if (ok) {
        j["type"] = textMember(d, "type", "");
        j["rewardType"] = textMember(d, "rewardType", "");
    }
    return j;
}

// Reports success from the request data alone, without asking the ad manager. The tag falls back
// to advId: {"advId":"a1"} gives tag "a1", while no advId gives a null advId and an empty tag.
Json KVSdkManager::resultCloseAdv(const Json* data) {
    Json j = Json::object();
    j["code"] = 1;
    j["msg"] = "成功";
    auto advId = KVTools::getStringValue(data, "advId");
    j["advId"] = advId ? Json(*advId) : Json(nullptr);
    j["tag"] = KVTools::getStringValue(data, "tag").value_or(advId.value_or(""));
    j["userData"] = textMember(data, "userData", "");
    return j;
}

Json KVSdkManager::resultRixaInfo() {
    // A setting that exists but is empty counts as absent.
    auto present = [](const char* key) {
        auto v = KVConfig::getStringValue(key);
        return v && !v->empty();
    };
    Json j = Json::object();
    j["isShowUrlAdIcon"] = present("s_sdk_adv_h5_url");
    j["isKVMoreGame"] = present("s_sdk_kv_more_game_url");
    j["isSupportJumpList"] = present("s_sdk_inner_promotion_data");
    // The configuration travels as JSON text inside a string, so the game has to parse it a second
    // time.
    j["rixaInfo"] = KVRixa::mergeJsonString();
    return j;
}

// Walks nested objects and arrays and masks string values under the listed keys at any depth. It
// changes a copy, so the command that is dispatched or sent keeps its real values.
std::string KVSdkManager::maskedForLog(const Json& command) {
    Json copy = command;
    std::function<void(Json&)> walk = [&](Json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& k = it.key();
                if ((k == "cdkStr" || k == "userId" || k == "uuid" || k == "channelUserId") &&
                    it->is_string()) {
                    *it = KVLog::mask(it->get<std::string>());
                } else {
                    walk(*it);
                }
            }
        } else if (j.is_array()) {
            for (auto& v : j) walk(v);
        }
    };
    walk(copy);
    return KVTools::dump(copy);
}

void KVSdkManager::JsonAPI(const std::string& requestS) {
    Json req = Json::parse(requestS, nullptr, false);
    // The order of the tests matters: contains comes before each index, because indexing a mutable
    // object with a missing key would insert it. data must be present but may be of any type, even
    // null.
    if (req.is_discarded() || !req.is_object() || !req.contains("cmd") || !req["cmd"].is_string() ||
        !req.contains("data")) {
        KVLog::logError(
            TAG, std::string("请求数据不合法: ") + (req.is_discarded() ? "not JSON" : "missing cmd or data"));
        return;
    }
    if (KVLog::isDebug) KVLog::logInfo(TAG, "requestS = " + maskedForLog(req));
    std::string cmd = req["cmd"].get<std::string>();
    Json data = req["data"];
    KVSDKEventDispatcher::getInstance().dispatchEvent(cmd, std::optional<Json>(std::move(data)));
}

// With lineUp the text waits for pump, which keeps the order and the version gate. Otherwise it
// goes out after 0.1 seconds, whether or not the version command has come.
void KVSdkManager::SendMsgToGame(const std::string& cmd, const std::optional<Json>& data, bool lineUp) {
    Json msg = Json::object();
    msg["cmd"] = cmd;
    msg["data"] = data ? *data : Json::object();
    std::string text = KVTools::dump(msg);
    auto& self = Instance();
    if (lineUp) {
        self.responseCacheList.push_back(std::move(text));
        return;
    }
    KVTimer::callLater(0.1, [text] {
        // The timer may fire after the manager has been destroyed. The reply callback is read only
        // now, so a replaced one receives the text.
        if (!KVSdkManager::exists()) return;
        auto& s = KVSdkManager::Instance();
        if (s.responeCallback) s.responeCallback(text);
    });
}

void KVSdkManager::pump() {
    if (!isSetVersion) return;
    while (!responseCacheList.empty()) {
        std::string text = std::move(responseCacheList.front());
        // Removed before the callback runs, so replies queued by the callback go to the end and
        // are sent in this same loop.
        responseCacheList.pop_front();
        if (KVLog::isDebug) {
            // Parsed only to mask the log line; the game gets the unchanged text.
            Json j = Json::parse(text, nullptr, false);
            KVLog::logInfo(TAG, "responseS:" + (j.is_discarded() ? text : maskedForLog(j)));
        }
        if (responeCallback) {
            responeCallback(text);
        } else {
            KVLog::logWarning(TAG, "no reply callback, reply dropped");
        }
    }
}

// Follows the loading order; modules with an empty type are left out, and equal types are not
// merged.
std::vector<std::string> KVSdkManager::getAllAdvBaseTypes() {
    std::vector<std::string> out;
    for (auto& m : Instance().moduleObjectCache) {
        if (auto* sm = dynamic_cast<KVSdkModule*>(m.get())) {
            std::string t = sm->getAdvMainType();
            if (!t.empty()) out.push_back(t);
        }
    }
    return out;
}

void KVSdkManager::OnApplicationFocus(bool hasFocus) {
    Instance();
    KVLog::logInfo(TAG, hasFocus ? "进入前台" : "进入后台");
    KVSDKEventDispatcher::getInstance().dispatchEvent(hasFocus ? KVCmd::CMD_SDK_ON_GAME_RESUME
                                                               : KVCmd::CMD_SDK_ON_GAME_PAUSE);
}

// An empty function brings back the default engine quit.
void KVSdkManager::setExitHandler(std::function<void()> handler) { exitHandler() = std::move(handler); }

}  // namespace KVSDK
