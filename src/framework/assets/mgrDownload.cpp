/*
 * Queues asset requests by cache key and lets one at a time through to ResLoader. loadAsset
 * answers cached assets directly and otherwise creates or joins a queue item; the frame timer set
 * up in start calls onTimerFrameLoop, which picks the next item, and onItemLoaded delivers the
 * result and frees the slot. The queue and its switches are static, so they are shared by the
 * whole program. Nothing is picked until bStartAutoDownload is on.
 */
#include "framework/assets/mgrDownload.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/Timer.h"

void mgrDownload::loadAsset(const std::string& assetBundleKey, const std::string& assetName,
                            engine::AssetType type, std::function<void(engine::AssetPtr)> onLoaded,
                            int priority, const engine::Object* owner) {
    if (ResLoader::isCached(assetBundleKey, assetName)) {
        ResLoader::loadAsset(assetBundleKey, assetName, type, std::move(onLoaded), owner);
        return;
    }
    std::string cacheKey = ResLoader::getObjectCacheKey(assetBundleKey, assetName);
    // A first request leaves a null slot here, which is filled below; later requests for the same
    // key only add their callback.
    auto& item = downloadQueneDict[cacheKey];
    if (!item) {
        item = std::make_shared<DownloadQueneItem>();
        item->priority = priority;
        item->assetBundleKey = assetBundleKey;
        item->assetName = assetName;
        item->resLoadedCount = ++RES_GLOBAL_LOAD_COUNT;
        // The action is stored inside the item, so a strong capture would be a cycle that keeps it
        // alive. It also means a result arriving after reset finds no item and is dropped.
        std::weak_ptr<DownloadQueneItem> weak = item;
        item->action = [weak, assetBundleKey, assetName, type] {
            ResLoader::loadAsset(assetBundleKey, assetName, type, [weak](engine::AssetPtr obj) {
                if (auto it = weak.lock()) onItemLoaded(it, obj);
            });
        };
    } else if (priority > item->priority) {
        // A later, more urgent request raises the queued item (it keeps its place among equals).
        item->priority = priority;
    }
    if (owner) {
        // The owner is checked at delivery, not now: if it has died, only this callback is skipped
        // and the load still serves the others.
        item->callbackList.push_back([onLoaded, token = owner->aliveToken()](engine::AssetPtr a) {
            auto t = token.lock();
            if (t && *t && onLoaded) onLoaded(a);
        });
    } else {
        item->callbackList.push_back(std::move(onLoaded));
    }
}

void mgrDownload::start() {
    loadRecord();
    m_Timer = Timer::callLoopFrame([] { onTimerFrameLoop(); }, this);
}

void mgrDownload::onTimerFrameLoop() {
    if (!bStartAutoDownload) return;
    float now = static_cast<float>(engine::Engine::instance().clock().time());
    // The gap counts from the end of the last delivery: with 0.3 s, a load finished at 10.0 s
    // holds back the next until about 10.3 s.
    if (bPerDownloadGap && now - lastDownloadTime < perDownloadGapSecond) return;
    if (!currLoadingQueneItemCacheKey.empty()) return;
    std::vector<std::pair<std::string, std::shared_ptr<DownloadQueneItem>>> items(downloadQueneDict.begin(),
                                                                                  downloadQueneDict.end());
    if (items.empty()) return;
    // Requests 1, 2 and 3 with priorities 1, 5 and 5 are taken in the order 2, 3, 1.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.second->priority != b.second->priority) return a.second->priority > b.second->priority;
        return a.second->resLoadedCount < b.second->resLoadedCount;
    });
    // Must be set before the action runs: a cached asset is delivered inside the call, and
    // onItemLoaded would then clear the key before it was set.
    currLoadingQueneItemCacheKey = items.front().first;
    auto item = items.front().second;
    item->action();
}

void mgrDownload::onItemLoaded(const std::shared_ptr<DownloadQueneItem>& item, engine::AssetPtr obj) {
    engine::Log::info(engine::str("item.path=", item->assetBundleKey, item->resLoadedCount));
    std::string cacheKey = ResLoader::getObjectCacheKey(item->assetBundleKey, item->assetName);
    // Removed before delivery, so a callback asking for the same key can't append to the list
    // being walked.
    downloadQueneDict.erase(cacheKey);
    auto callbacks = std::move(item->callbackList);
    for (const auto& cb : callbacks) {
        // One failing callback does not keep the others from their delivery.
        try {
            if (cb) cb(obj);
        } catch (const std::exception& e) {
            engine::Log::error(engine::str("mgrDownload onItemLoaded error:", item->assetBundleKey,
                                           item->resLoadedCount, " ", e.what()));
        }
    }
    lastDownloadTime = static_cast<float>(engine::Engine::instance().clock().time());
    // Cleared last, so the next load can't start until every waiter has been served.
    currLoadingQueneItemCacheKey.clear();
}

void mgrDownload::reset() {
    RES_GLOBAL_LOAD_COUNT = 0;
    bPerDownloadGap = false;
    lastDownloadTime = 0;
    downloadQueneDict.clear();
    currLoadingQueneItemCacheKey.clear();
    bStartAutoDownload = false;
}
