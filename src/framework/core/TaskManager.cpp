/*
 * Runs a job in two phases: all preloads are started together, and when the last has reported
 * back, the calls run one by one. Each call gets a callback that schedules the next through a
 * timer. Preloads count 1 each and calls count their weight in a shared progress total, which a
 * child job also moves through its parent. Closures passed to loaders and timers hold a shared
 * pointer, so the job must be created as a shared object and stays alive until its last callback
 * is gone. Completion reports once, then disposes the job.
 */
#include "framework/core/TaskManager.h"

#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/AudioClip.h"
#include "engine/res/TemplateAsset.h"
#include "engine/res/TextAsset.h"
#include "engine/res/Texture.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/Timer.h"

namespace {

double gameTime() { return engine::Engine::instance().clock().time(); }

std::string round2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

enum ResKind { kPrefab, kAudio, kText, kMaterial, kTexture };

bool resIsCached(const std::string& url) { return ResLoader::isCached(url); }

void resPreload(const std::string& url, int kind, std::function<void()> done) {
    // The loaded asset is ignored, so a load that reports back with null still counts as finished.
    auto any = [done](engine::AssetPtr) { done(); };
    switch (kind) {
        case kPrefab:
            return ResLoader::loadAsset(url, "", engine::TemplateAsset::kType, any);
        case kAudio:
            return ResLoader::loadAsset(url, "", engine::AudioClip::kType, any);
        case kText:
            return ResLoader::loadAsset(url, "", engine::TextAsset::kType, any);
        case kTexture:
            return ResLoader::loadAsset(url, "", engine::Texture::kType, any);
        default:
            return ResLoader::loadRes<engine::Asset>(url, [done](std::shared_ptr<engine::Asset>) { done(); });
    }
}

void resLoadFuiPackage(const std::string& key, SuccessCallback cb) {
    ResLoader::loadFuiPackageAsync(key, std::move(cb));
}

void resPreLoadScene(const std::string& url, std::function<void()> done) {
    ResLoader::preLoadSceneAsync(url, std::move(done));
}

}  // namespace

TaskManager::TaskManager(const std::string& name, bool log)
    : taskName(name.empty() ? "" : "(" + name + ")"), bLog(log) {}

int TaskManager::totalCallWeight() const {
    int w = 0;
    for (auto& c : calls) w += c.weight;
    return w;
}

// Weight of the calls ahead of index i; an index past the end gives the full total.
float TaskManager::weightBefore(int i) const {
    float w = 0;
    for (int k = 0; k < i && k < static_cast<int>(calls.size()); ++k) w += calls[k].weight;
    return w;
}

void TaskManager::addRes(const std::string& url, int kind) {
    // Additions are refused once loading starts because the number of outstanding preloads is
    // fixed at that moment.
    if (url.empty() || isLoading || resIsCached(url)) return;
    addResLoad(url, [url, kind](std::function<void()> done) { resPreload(url, kind, std::move(done)); });
}

void TaskManager::addResLoad(const std::string& url, std::function<void(std::function<void()>)> start) {
    if (url.empty() || isLoading || !start) return;
    if (bLog) engine::Log::info(engine::str("TaskManager", taskName, " add:", url));
    // Captures plain this, since a shared pointer stored in the job's own list would form a cycle.
    // The shared one is taken only when the load starts.
    urls.push_back([this, start = std::move(start)] {
        auto self = shared_from_this();
        // A loader that reports twice must not lower the outstanding count twice, which would
        // start the calls too early.
        auto once = std::make_shared<bool>(false);
        start([self, once] {
            if (*once) return;
            *once = true;
            self->onResLoaded();
        });
    });
}

void TaskManager::addPrefab(const std::string& url) { addRes(url, kPrefab); }
void TaskManager::AddAudio(const std::string& url) { addRes(url, kAudio); }
void TaskManager::addText(const std::string& url) { addRes(url, kText); }
void TaskManager::addMaterail(const std::string& url) { addRes(url, kMaterial); }
void TaskManager::addTexture(const std::string& url) { addRes(url, kTexture); }

void TaskManager::addCall(Call call, int weight) { calls.push_back(CallItem{std::move(call), weight}); }

void TaskManager::addFguiPackage(const std::string& resKey) {
    addCall([resKey](SuccessCallback done) { resLoadFuiPackage(resKey, std::move(done)); }, 1);
}

void TaskManager::addScene(const std::string& url) {
    addCall([url](SuccessCallback done) { resPreLoadScene(url, [done] { done(true); }); }, 1);
}

void TaskManager::addPreDownload(const std::string& url) {
    addCall(
        [url](SuccessCallback done) {
            ResLoader::preDownload(url, [done](engine::AssetPtr) { done(true); });
        },
        5);
}

// Keeps the parent alive until this job is disposed. A second parent replaces the first after a
// warning.
void TaskManager::setParent(const std::shared_ptr<TaskManager>& loader) {
    if (parent) engine::Log::warn(engine::str("TaskManager", taskName, ".setParent: parent already exists."));
    parent = loader;
}

void TaskManager::setLoadingCallback(SuccessCallback complete, ProgressCallback progress) {
    completeCallback = std::move(complete);
    progressCallback = std::move(progress);
}

void TaskManager::loadAll() {
    // The flag is never reset, so a job runs only once.
    if (isLoading) return;
    isLoading = true;
    resStartTime = gameTime();
    auto self = shared_from_this();  // the job lives until it completes
    if (urls.empty()) {
        callStartTime = gameTime();
        _processCalls(0);
        return;
    }
    // Set before any load starts, because a loader may report back inside its own start.
    leftLoadItemCount = static_cast<int>(urls.size());
    // Iterates over a copy: if the last load finishes at once, the calls may complete the job and
    // clear urls during this loop.
    auto starts = urls;
    for (auto& s : starts) {
        if (destroyed) break;
        s();
    }
}

void TaskManager::onResLoaded() {
    // Drops loads that report back after the job was disposed.
    if (destroyed || leftLoadItemCount <= 0) return;
    --leftLoadItemCount;
    int rc = resCount();
    // With 4 preloads and calls of weight 1 and 5 the total is 10, so the first finished preload
    // gives 0.1 and the fourth 0.4.
    onProgress(static_cast<float>(rc - leftLoadItemCount) / static_cast<float>(totalCallWeight() + rc));
    if (leftLoadItemCount > 0) return;
    if (bLog) {
        engine::Log::info(engine::str("TaskManager", taskName, " 资源加载结束:true，耗时：",
                                      round2(gameTime() - resStartTime)));
        engine::Log::info(engine::str("TaskManager", taskName, "开始执行call!"));
    }
    callStartTime = gameTime();
    _processCalls(0);
}

void TaskManager::_processCalls(int i) {
    if (destroyed) return;
    curCallIndex = i;
    // Past the last call, or with no calls at all, the job reports full progress and completes.
    if (i >= static_cast<int>(calls.size())) {
        onProgress(1.0f);
        onComplete(true);
        return;
    }
    engine::Log::info(engine::str("TaskManager", taskName, "执行索引：", i));
    float denom = static_cast<float>(totalCallWeight() + resCount());
    // Continues from the preload share: in the example of 4 preloads and weights 1 and 5, call 0
    // starts at 0.4 and call 1 at (1 + 4) / 10 = 0.5. A job without any weight reports 0.
    onProgress(denom > 0 ? (weightBefore(i) + resCount()) / denom : 0.0f);
    auto self = shared_from_this();
    auto once = std::make_shared<bool>(false);
    // The result is ignored, so a call that reports false still leads to the next one.
    SuccessCallback done = [self, once, i](bool) {
        if (*once) {
            engine::Log::warn(engine::str("TaskManager", self->taskName, " call ", i, " completed twice"));
            return;
        }
        *once = true;
        if (self->destroyed) return;
        // The next call starts on a later frame.
        Timer::callLater(0.016f, [self, i] { self->_processCalls(i + 1); });
    };
    // Copied because the call may dispose the job, which clears the list while the call is still
    // running.
    Call call = calls[i].fuc;
    try {
        if (!call) throw std::runtime_error("empty call");
        call(done);
    } catch (const std::exception& e) {
        // Unlike a reported false, an exception ends the job and skips the remaining calls. If
        // done had already been called, the scheduled next call finds the job destroyed and
        // returns.
        engine::Log::error(
            engine::str("TaskManager", taskName, "._processCalls index:", i, " err:", e.what()));
        *once = true;
        onComplete(false);
    }
}

// Maps a child's 0..1 onto the current call's share. With 4 preloads and weights 1 and 5, a child
// at 0.5 during call 1 gives (1 + 2.5 + 4) / 10 = 0.75.
void TaskManager::setCallProgress(float p) {
    if (destroyed || curCallIndex >= static_cast<int>(calls.size())) return;
    float denom = static_cast<float>(totalCallWeight() + resCount());
    if (denom <= 0) return;
    onProgress((weightBefore(curCallIndex) + calls[curCallIndex].weight * p + resCount()) / denom);
}

void TaskManager::onProgress(float p) {
    if (progressCallback) progressCallback(p);
    // The parent reports through its own onProgress, so nested jobs pass progress up through every
    // level.
    if (parent) parent->setCallProgress(p);
    if (bLog) engine::Log::info(engine::str("TaskManager", taskName, " 加载进度: [", round2(p), "]"));
}

void TaskManager::onComplete(bool finish) {
    engine::Log::info(
        engine::str("TaskManager", taskName, " 执行完成，耗时：", round2(gameTime() - callStartTime)));
    engine::Log::info(engine::str("TaskManager", taskName, " 总耗时：", round2(gameTime() - resStartTime)));
    // Set even when finish is false; it means the job has ended, not that it succeeded.
    isLoaded = true;
    // Copied because the callback may dispose the job, which resets the member. Standard
    // exceptions are caught so that the dispose below still runs.
    auto cb = completeCallback;
    if (cb) {
        try {
            cb(finish);
        } catch (const std::exception& e) {
            engine::Log::error(engine::str("TaskManager", taskName, ".onComplete[", finish ? "True" : "False",
                                           "], err:", e.what()));
        }
    }
    dispose();
}

// Ends the job without calling the completion callback. Loads already under way are not cancelled,
// but their reports are ignored. Clearing the closures and the parent releases whatever they hold.
void TaskManager::dispose() {
    destroyed = true;
    urls.clear();
    calls.clear();
    completeCallback = nullptr;
    progressCallback = nullptr;
    parent.reset();
}
