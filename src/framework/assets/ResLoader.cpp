/*
 * Loads assets, UI packages and scenes by bundle key on top of AssetBundleManager. loadAsset
 * answers from OBJECT_CACHE when it can; otherwise it queues the callback under the cache key, and
 * only the first request for that key starts a load. onLoadPrefab stores the result and then
 * answers the queue. A UI package loads its description bytes first, passes them to the installer,
 * and the default installer fetches the textures through loadFguiResTask. Scenes go straight to
 * the manager and use neither the cache nor the queue.
 */
#include "framework/assets/ResLoader.h"

#include <exception>
#include <set>

#include "engine/core/Log.h"
#include "engine/res/AssetBundle.h"
#include "engine/res/TemplateAsset.h"
#include "engine/res/TextAsset.h"
#include "engine/res/Texture.h"
#include "engine/ui/Package.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/services/ServiceHooks.h"

namespace {
// Adds the package to the UI toolkit, then loads the textures of its image items.
void addToToolkit(const std::string& path, const std::string& bytes, ResLoader::FguiResLoader resLoader,
                  std::function<void(bool)> done) {
    std::string error;
    engine::ui::Package* pkg =
        engine::ui::Package::addPackage(std::vector<uint8_t>(bytes.begin(), bytes.end()), &error);
    if (!pkg) {
        engine::Log::error("loadFuiPackageAsync: " + path + ": " + error);
        done(false);
        return;
    }
    // A set, because several items may name the same texture; each path is then loaded and counted
    // once.
    std::set<std::string> textures;
    for (const auto& item : pkg->items()) {
        if (std::string t = item.texturePath(); !t.empty()) textures.insert(t);
    }
    // With nothing to load no callback would ever count down, so completion is reported here.
    if (textures.empty()) {
        done(true);
        return;
    }
    // Holds the full count before the first load starts, since a cached texture answers inside the
    // loop. With three textures it goes 3, 2, 1, 0 and done runs once, at 0.
    auto remaining = std::make_shared<size_t>(textures.size());
    for (const auto& t : textures) {
        // Splits at the last dot and keeps the dot in the extension: "a/b.png" gives "a/b" and
        // ".png", which loadFguiResTask joins again.
        size_t dot = t.find_last_of('.');
        std::string stem = dot == std::string::npos ? t : t.substr(0, dot);
        std::string ext = dot == std::string::npos ? "" : t.substr(dot);
        // The texture is not inspected, so a failed one counts down as well; done(true) means the
        // package was added and every texture load has answered.
        resLoader(stem, ext, engine::AssetType::Texture, [remaining, done](engine::AssetPtr) {
            if (--*remaining == 0) done(true);
        });
    }
}

ResLoader::PackageInstaller& installer() {
    // Returned by reference so that setPackageInstaller can replace it; starts as the toolkit
    // installer.
    static ResLoader::PackageInstaller i = addToToolkit;
    return i;
}

// Wraps a callback so that it does nothing once its owner is gone.
ResLoader::Callback guarded(ResLoader::Callback cb, const engine::Object* owner) {
    if (!owner) return cb;
    return [cb = std::move(cb), token = owner->aliveToken()](engine::AssetPtr a) {
        auto t = token.lock();
        if (t && *t && cb) cb(std::move(a));
    };
}

// Keeps one throwing waiter from stopping those after it. Only exceptions derived from
// std::exception are caught.
void callSafely(const ResLoader::Callback& cb, const engine::AssetPtr& obj, const std::string& cacheKey) {
    if (!cb) return;
    try {
        cb(obj);
    } catch (const std::exception& e) {
        engine::Log::error("ResLoader callback error: " + cacheKey + " " + e.what());
    }
}

std::string format(std::string pattern, const std::string& a, const std::string& b = "") {
    for (auto [token, value] : {std::pair<std::string, std::string>{"{0}", a}, {"{1}", b}}) {
        // The search resumes after the inserted value, so a value that contains its own token
        // cannot loop forever. For example "{0}/{1}" with "x" and "y" becomes "x/y".
        for (size_t at = pattern.find(token); at != std::string::npos;
             at = pattern.find(token, at + value.size()))
            pattern.replace(at, token.size(), value);
    }
    return pattern;
}
}  // namespace

std::string ResLoader::getAssetNameByKey(const std::string& key) {
    return engine::AssetBundle::assetNameForKey(key);
}

std::string ResLoader::getObjectCacheKey(const std::string& key, const std::string& assetName) {
    // An empty asset name becomes the key's default name, so asking with or without that name
    // reaches the same entry.
    return key + "|" + (assetName.empty() ? getAssetNameByKey(key) : assetName);
}

std::string ResLoader::getAssetBundleNameByKey(const std::string& key) {
    return engine::AssetBundle::baseNameForKey(key);
}

std::string ResLoader::fuiPackagePath(const std::string& folder, const std::string& name) {
    return format(UI_PACKAGE_PATH, folder, name);
}
std::string ResLoader::soundKey(const std::string& fileName) { return format(SOUND_PATH, fileName); }
std::string ResLoader::spriteAtlasKey(const std::string& tag) { return format(SPRITE_ATLAS_PATH, tag); }

void ResLoader::loadAsset(const std::string& assetBundleKey, const std::string& assetName,
                          engine::AssetType type, Callback onLoaded, const engine::Object* owner) {
    std::string name = assetName.empty() ? getAssetNameByKey(assetBundleKey) : assetName;
    // The asset type is not part of the key: requests for one bundle key and name share a single
    // result, whatever type they ask for.
    std::string cacheKey = getObjectCacheKey(assetBundleKey, name);
    Callback cb = guarded(std::move(onLoaded), owner);
    // A stored null is a hit too, so a load that failed earlier answers null at once without a new
    // attempt. The callback runs before loadAsset returns.
    if (auto it = OBJECT_CACHE.find(cacheKey); it != OBJECT_CACHE.end()) {
        callSafely(cb, it->second.obj, cacheKey);
        return;
    }
    // try_emplace reports whether the list is new. Later callers only add themselves to it and
    // leave the load to the first one.
    auto [waiters, first] = loadingRequestCallbackList.try_emplace(cacheKey);
    waiters->second.push_back(std::move(cb));
    if (!first) return;
    std::string bundleName = getAssetBundleNameByKey(assetBundleKey);
    AssetBundleManager* abm = AssetBundleManager::Inst();
    if (!abm) {
        // Not cached: the same key may load once the manager exists.
        engine::Log::error("ResLoader: no AssetBundleManager for " + cacheKey);
        // Taken out before the calls, so a waiter that retries starts a fresh list instead of
        // joining one that no load will answer.
        std::vector<Callback> orphans = std::move(loadingRequestCallbackList[cacheKey]);
        loadingRequestCallbackList.erase(cacheKey);
        for (const auto& w : orphans) callSafely(w, nullptr, cacheKey);
        return;
    }
    // Captures only strings, so the result can be delivered without any ResLoader object or
    // reference to the caller's arguments.
    abm->LoadAsyncPrefab(bundleName, name, type, [bundleName, cacheKey](engine::AssetPtr obj) {
        onLoadPrefab(bundleName, cacheKey, obj);
    });
}

void ResLoader::onLoadPrefab(const std::string& assetBundleName, const std::string& cacheKey,
                             engine::AssetPtr obj) {
    // Runs for null results as well, and before the waiters are called, so a repeated request from
    // a waiter finds the entry.
    OBJECT_CACHE[cacheKey] = ResObject{assetBundleName, obj, 0};
    auto it = loadingRequestCallbackList.find(cacheKey);
    // Happens when reset cleared the lists during the load; the result stays cached although
    // nobody is waiting.
    if (it == loadingRequestCallbackList.end()) {
        engine::Log::warn("onLoadPrefab: No Loaded Callback Exists, Mark Destroyable Object ! " + cacheKey);
        return;
    }
    // The list goes first, so a waiter that asks again is answered from the cache.
    std::vector<Callback> waiters = std::move(it->second);
    loadingRequestCallbackList.erase(it);
    for (const auto& w : waiters) callSafely(w, obj, cacheKey);
}

void ResLoader::loadFuiPackageAsync(const std::string& path, std::function<void(bool)> onLoaded,
                                    const engine::Object* owner) {
    // The flag separates a call without an owner, which always reports, from one whose owner has
    // since been destroyed.
    auto done = [onLoaded, token = owner ? owner->aliveToken() : std::weak_ptr<char>(),
                 owned = owner != nullptr](bool ok) {
        auto t = token.lock();
        if (onLoaded && (!owned || (t && *t))) onLoaded(ok);
    };
    // The description sits beside the package path: "p/main" is read from "p/main_fui.bytes".
    loadRes<engine::TextAsset>(path + "_fui.bytes", [path, done](std::shared_ptr<engine::TextAsset> desc) {
        if (!desc) {
            done(false);
            return;
        }
        if (!installer()) {
            engine::Log::error("loadFuiPackageAsync: no UI package installer for " + path);
            done(false);
            return;
        }
        installer()(path, desc->bytes(), loadFguiResTask, done);
    });
}

void ResLoader::loadFguiResTask(const std::string& name, const std::string& extension, engine::AssetType type,
                                Callback onLoaded) {
    // Only textures are supported here; any other type is logged and answered with null straight
    // away, so the caller's count still completes.
    if (type == engine::AssetType::Texture) {
        loadRes<engine::Texture>(name + extension, [onLoaded](std::shared_ptr<engine::Texture> tex) {
            if (onLoaded) onLoaded(tex);
        });
        return;
    }
    engine::Log::error(std::string("loadFguiResAsync: 未知资源类型") + engine::assetTypeName(type));
    if (onLoaded) onLoaded(nullptr);
}

void ResLoader::loadSceneAsync(const std::string& assetBundleKey, std::function<void()> callback) {
    loadSceneAsync(assetBundleKey, true, std::move(callback));
}

void ResLoader::loadSceneAsync(const std::string& assetBundleKey, bool bAllowSceneActivation,
                               std::function<void()> callback) {
    AssetBundleManager* abm = AssetBundleManager::Inst();
    if (!abm) {
        engine::Log::error("ResLoader: no AssetBundleManager for scene " + assetBundleKey);
        // The callback still runs so the caller can go on; it carries no sign that the scene was
        // not loaded.
        if (callback) callback();
        return;
    }
    // Bundle name and scene name are both derived from the one key.
    abm->LoadAsyncLevel(getAssetBundleNameByKey(assetBundleKey), getAssetNameByKey(assetBundleKey),
                        bAllowSceneActivation, std::move(callback));
}

void ResLoader::preLoadSceneAsync(const std::string& assetBundleKey, std::function<void()> callback) {
    // Passing false asks the manager to load the scene without allowing its activation.
    loadSceneAsync(assetBundleKey, false, std::move(callback));
}

void ResLoader::preDownload(const std::string& url, Callback onLoaded) {
    engine::Log::error("----preDownload");
    if (onLoaded) onLoaded(nullptr);
}

// An empty function restores the default installer.
void ResLoader::setPackageInstaller(PackageInstaller i) { installer() = i ? std::move(i) : addToToolkit; }

bool ResLoader::isMainPackageLoaded() { return engine::ui::Package::getByName("main") != nullptr; }

// The hook queries the toolkit on each call, so it follows packages added later.
void ResLoader::installServiceHooks() { ServiceHooks::isMainPackageLoaded = [] { return isMainPackageLoaded(); }; }

void ResLoader::reset() {
    // Queued callbacks are discarded without being called. Loads already running are not cancelled
    // and will still store their results.
    OBJECT_CACHE.clear();
    loadingRequestCallbackList.clear();
}
