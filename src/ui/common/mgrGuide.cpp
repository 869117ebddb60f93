/*
 * Runs one tutorial step at a time from its table row to its successor. startGuide makes a step
 * current. If a node or pre-event is still lacking, the step stays pending, and registerGuideNode
 * or a guide event tries it again through tryResumeGuide. createGuide then opens the panel and
 * arms the wait for finish events, and onGuideMsgEvent completes the step, saves it if asked and
 * starts nextId. The static fields carry this state between calls, and init() must have run before
 * guide events reach the class.
 */
#include "ui/common/mgrGuide.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/IEventListener.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordMap.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/ServiceHooks.h"
#include "ui/common/PanelGuide.h"
#include "ui/common/PanelGuideContext.h"
#include "ui/common/mgrSound.h"

namespace {

// Serves as the identity under which the guide handler is registered and removed. It is a
// function-local static, so its address stays the same between init() and reset(), and it can
// report itself valid at any time.
struct GuideListener : IEventListener {
    bool isListenerValid() override { return true; }
};
GuideListener& listener() {
    static GuideListener l;
    return l;
}

bool contains(const std::map<std::string, std::string>& m, const std::string& k) { return m.count(k) > 0; }

}  // namespace

void mgrGuide::init() {
    // Removing the old registration first keeps a repeated init() from handling each guide event
    // twice.
    KVEventDispatcher::RemoveEvent(&listener());
    curExecutingGuideId.reset();
    bStartGuide = false;
    bWaittingFinishEvent = false;
    bindedGuideNode.clear();
    finisedEventIds.clear();
    loadRecord();
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_GUIDE_EVENT, &listener(), [](const std::any& e) {
        if (const std::string* id = eventData<std::string>(e)) onGuideMsgEvent(*id);
    });
}

void mgrGuide::loadRecord() { RecordMap::load(RECORD_KEY, finishedGuideIds, "mgrGuide"); }

// Writes the map as a JSON object in which each id is both key and value, e.g. {"3":"3"}.
void mgrGuide::saveRecord() { FileRecord::setData(RECORD_KEY, nlohmann::json(finishedGuideIds).dump()); }

// With b_defaultUnlock at 1 every id counts as finished, whatever the record holds.
bool mgrGuide::isFinished(const std::string& guideId) {
    return db::rixa_db::b_defaultUnlock == 1 || contains(finishedGuideIds, guideId);
}

// True for a pending step as well as for one on screen; bStartGuide tells the two apart.
bool mgrGuide::isGuiding() { return curExecutingGuideId && !curExecutingGuideId->empty(); }

// Finds the closing step once and caches its id in lastGuideId. For keys 1, 2, 3 with bLastGuide
// on 2, the loop stops at 2; with no row flagged it ends on 3. An empty table leaves the id empty
// and counts as all finished.
bool mgrGuide::isAllGuideFinished() {
    if (lastGuideId.empty()) {
        if (const auto* rows = db::get_guide_db_map()) {
            for (const auto& key : rows->keys()) {
                lastGuideId = key;
                const db::guide_db* row = db::get_guide_db(key);
                if (row && row->bLastGuide) break;
            }
        }
    }
    return lastGuideId.empty() || isFinished(lastGuideId);
}

// A name can fail in three ways: it was not registered, its weak reference has expired, or the
// node still exists but is disposed.
bool mgrGuide::isLive(const std::string& name) {
    auto it = bindedGuideNode.find(name);
    return it != bindedGuideNode.end() && it->second && !it->second->isDisposed();
}

void mgrGuide::registerGuideNode(const std::string& name, engine::ui::Node* node) {
    // Liveness has to be read before the entry is overwritten. Only a name going from dead to live
    // can unblock a pending step, so swapping one live node for another triggers no retry.
    bool wasDead = !isLive(name);
    bindedGuideNode[name] = engine::WeakRef<engine::ui::Node>(node);
    if (wasDead) tryResumeGuide();
}

void mgrGuide::unregisterGuideNode(const std::string& name) { bindedGuideNode.erase(name); }

// Refuses finished steps even when bForce is set, because that check comes first. bForce only
// drops the step now current, and endGuide also clears the reported events, so pre-events of a
// forced step must be reported after this call.
void mgrGuide::startGuide(const std::string& guideId, bool bForce) {
    if (db::rixa_db::b_defaultUnlock == 1) return;
    engine::Log::info("调用引导:" + guideId);
    if (isFinished(guideId)) {
        engine::Log::info("引导已完成:" + guideId + ",请勿重复触发!");
        return;
    }
    if (bForce) endGuide();
    if (isGuiding()) {
        engine::Log::info("正在执行新手引导" + *curExecutingGuideId);
        return;
    }
    const db::guide_db* row = db::get_guide_db(guideId);
    if (!row) {
        // A step without a row would stay current for ever.
        engine::Log::warn("mgrGuide: no guide_db row " + guideId);
        return;
    }
    // The step becomes current before its conditions are checked. Each return below therefore
    // leaves it pending, and tryResumeGuide can pick it up later.
    curExecutingGuideId = guideId;
    if (!row->bindNodeName.empty() && !isLive(row->bindNodeName)) {
        bool known = bindedGuideNode.count(row->bindNodeName) > 0;
        engine::Log::info("当前引导" + guideId +
                          (known ? "所需要的绑定节点已失效, 等待..." : "所需要的绑定节点尚未注册, 等待..."));
        return;
    }
    for (const auto& d : row->dragNodeName) {
        if (!isLive(d)) return;
    }
    for (const auto& ev : row->preEventId) {
        if (!contains(finisedEventIds, ev)) {
            engine::Log::info("当前引导的前置事件尚未完成:" + ev);
            return;
        }
    }
    createGuide();
}

// Repeats the checks of startGuide for the pending step. It does nothing when no step is current
// or the step was already created, so it can be called after any registration or event.
void mgrGuide::tryResumeGuide() {
    if (bStartGuide || !isGuiding()) return;
    const db::guide_db* row = db::get_guide_db(*curExecutingGuideId);
    if (!row) return;
    if (!row->bindNodeName.empty() && !isLive(row->bindNodeName)) {
        engine::Log::info("尝试恢复失败" + *curExecutingGuideId + ":" + row->bindNodeName +
                          "所需要的绑定节点尚未注册");
        return;
    }
    for (const auto& d : row->dragNodeName) {
        if (!isLive(d)) {
            engine::Log::info("尝试恢复失败" + *curExecutingGuideId + ":" + d +
                              "所需要的拖动绑定节点尚未注册");
            return;
        }
    }
    for (const auto& ev : row->preEventId) {
        if (!contains(finisedEventIds, ev)) {
            engine::Log::info("当前引导的前置事件尚未完成" + ev);
            return;
        }
    }
    createGuide();
}

// Both callers have checked nodes and pre-events before this point, which is why the drag nodes
// can be looked up below without another test.
void mgrGuide::createGuide() {
    if (bStartGuide || !isGuiding()) return;
    const db::guide_db* row = db::get_guide_db(*curExecutingGuideId);
    if (!row) return;
    // Set before any event is dispatched, so a guide event arriving during creation is recorded
    // and does not create the step a second time.
    bStartGuide = true;
    // Drops the pre-events, so a finish event counts only if it is reported after this point, even
    // when the same name was reported earlier.
    finisedEventIds.clear();
    std::string id = *curExecutingGuideId;
    engine::Log::info("创建新手引导:" + id);
    if (row->statisPoint != 0) GameStatistics::statisCommonEvent(std::to_string(row->statisPoint), "0", "0");
    if (!row->startGuideEvent.empty()) KVEventDispatcher::DispatchEventImm(row->startGuideEvent);
    PanelGuideContext ctx;
    if (!row->bindNodeName.empty()) {
        auto it = bindedGuideNode.find(row->bindNodeName);
        if (it != bindedGuideNode.end()) ctx.target = it->second;
    }
    for (const auto& d : row->dragNodeName) ctx.dragTargets.push_back(bindedGuideNode[d]);
    // A step with neither a target node nor a tip text opens no panel and just waits for its
    // finish events.
    if (ctx.target || !row->tipContent.empty()) {
        engine::Log::info("打开mask弹框:" + id);
        ctx.extraArena = static_cast<float>(row->nodeExtArena);
        ctx.content = row->tipContent;
        ctx.widget = {row->tipWidgetX, row->tipWidgetY};
        ctx.type = row->tipStyle;
        ctx.tipDelayTime = static_cast<float>(row->tipDelayTime);
        ctx.bScene = row->bScene;
        ctx.maskType = row->maskType;
        guideMaskDialog = engine::WeakRef<PanelGuide>(Director::openPanel<PanelGuide>(std::any(ctx)));
    }
    std::string sound = row->soundId;
    if (row->tipDelayTime > 0) {
        // The sound id is captured by value because the callback runs after this method has
        // returned.
        Timer::callLater(static_cast<float>(row->tipDelayTime), [sound](Timer&) {
            if (!sound.empty()) mgrSound::playSoundById(sound);
        });
    } else if (!sound.empty()) {
        mgrSound::playSoundById(sound);
    }
    bWaittingFinishEvent = true;
}

// Records the event, then either retries a pending step or tests the running one. With
// finishEventId {"a", "b"}, the message "a" is stored and the loop stops at "b"; the later message
// "b" finds both and completes the step. With an empty finishEventId, the next guide event of
// whatever name completes it.
void mgrGuide::onGuideMsgEvent(const std::string& e) {
    finisedEventIds.emplace(e, e);
    // A pending step may have been waiting for this event.
    if (!bStartGuide && isGuiding()) {
        tryResumeGuide();
        return;
    }
    if (!bWaittingFinishEvent || !isGuiding()) return;
    // A copy is needed because clearStep() resets curExecutingGuideId, while the id is still used
    // for the record afterwards.
    std::string id = *curExecutingGuideId;
    const db::guide_db* row = db::get_guide_db(id);
    if (!row) return;
    for (const auto& f : row->finishEventId) {
        if (!contains(finisedEventIds, f)) {
            engine::Log::info("尝试完成引导:" + id + "事件" + f + "尚未完成!");
            return;
        }
    }
    closeMask();
    // The step must be cleared before nextId is started, since startGuide turns down a new step
    // while one is current. This also empties the events, so pre-events of the next step have to
    // be reported after this one ended.
    clearStep();
    if (row->bSave) {
        finishedGuideIds.emplace(id, id);
        saveRecord();
    }
    if (!row->completeGuideEvent.empty()) KVEventDispatcher::DispatchEventImm(row->completeGuideEvent);
    if (!row->nextId.empty()) startGuide(row->nextId, false);
}

void mgrGuide::closeMask() {
    // The weak reference yields null if the panel has already gone, and then there is nothing to
    // close.
    if (PanelGuide* p = guideMaskDialog.get()) p->close(false);
    guideMaskDialog = {};
}

void mgrGuide::clearStep() {
    bStartGuide = false;
    bWaittingFinishEvent = false;
    curExecutingGuideId.reset();
    finisedEventIds.clear();
}

// Abandons the current step: it is not marked finished, its complete event is not sent and nextId
// is not started.
void mgrGuide::endGuide() {
    closeMask();
    clearStep();
}

// Goes through the dispatcher, so the step reacts only while the handler registered by init() is
// in place.
void mgrGuide::sendGuideMsg(const std::string& id) {
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_GUIDE_EVENT, id);
}

// Applies f to guideId and its successors along nextId, then saves once for the whole chain. The
// seen set ends a loop: with A leading to B and B back to A, f runs for A and B and the second
// insert of A fails. An id without a row ends the walk before f is called for it.
template <typename F>
void mgrGuide::walkChain(const std::string& guideId, F&& f) {
    std::set<std::string> seen;
    std::string id = guideId;
    while (!id.empty() && seen.insert(id).second) {
        const db::guide_db* row = db::get_guide_db(id);
        if (!row) break;
        f(id);
        id = row->nextId;
    }
    saveRecord();
}

void mgrGuide::resetGuide(const std::string& guideId) {
    walkChain(guideId, [](const std::string& id) { finishedGuideIds.erase(id); });
}

void mgrGuide::forceFinishGuide(const std::string& guideId) {
    walkChain(guideId, [](const std::string& id) { finishedGuideIds.emplace(id, id); });
}

void mgrGuide::installServiceHooks() {
    ServiceHooks::isGuiding = [] { return isGuiding(); };
    ServiceHooks::isAllGuideFinished = [] { return isAllGuideFinished(); };
}

// Clears the state in memory only; the saved record is left as it is, and an open panel is
// forgotten without being closed.
void mgrGuide::reset() {
    KVEventDispatcher::RemoveEvent(&listener());
    finishedGuideIds.clear();
    curExecutingGuideId.reset();
    bStartGuide = false;
    bindedGuideNode.clear();
    finisedEventIds.clear();
    lastGuideId.clear();
    guideMaskDialog = {};
    bWaittingFinishEvent = false;
}
