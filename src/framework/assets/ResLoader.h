#pragma once
// The front end of asset loading used by screens and framework code: names from the asset key, a
// cache of every asset ever delivered (failures too), and at most one bundle request per asset in
// flight however many callers wait. Callbacks run on the main thread, within the call when cached;
// a callback given an owner is skipped once the owner is destroyed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/res/Asset.h"
#include "framework/assets/ResObject.h"

class ResLoader {
  public:
    using Callback = std::function<void(engine::AssetPtr)>;
    // Adds a UI package from its description bytes; resLoader serves the package's resources;
    // done(true) once all its assets are loaded, done(false) when the bytes are refused.
    using FguiResLoader = std::function<void(const std::string& name, const std::string& extension,
                                             engine::AssetType type, Callback onLoaded)>;
    using PackageInstaller = std::function<void(const std::string& path, const std::string& bytes,
                                                FguiResLoader resLoader, std::function<void(bool)> done)>;

    static constexpr const char* UI_PACKAGE_PATH = "Assets/Game/fgui/{0}/{1}";
    static constexpr const char* SOUND_PATH = "Assets/Game/sound/{0}";
    static constexpr const char* SPRITE_ATLAS_PATH = "Assets/Game/res/spriteatlas/{0}.spriteatlas";

    static inline std::map<std::string, ResObject> OBJECT_CACHE;
    static inline std::map<std::string, std::vector<Callback>> loadingRequestCallbackList;

    template <typename T>
    static void loadRes(const std::string& assetBundleKey, std::function<void(std::shared_ptr<T>)> onLoaded,
                        const engine::Object* owner = nullptr) {
        loadRes<T>(assetBundleKey, "", std::move(onLoaded), owner);
    }
    template <typename T>
    static void loadRes(const std::string& assetBundleKey, const std::string& assetName,
                        std::function<void(std::shared_ptr<T>)> onLoaded,
                        const engine::Object* owner = nullptr) {
        loadAsset(
            assetBundleKey, assetName, T::kType,
            [onLoaded](engine::AssetPtr a) {
                if (onLoaded) onLoaded(std::dynamic_pointer_cast<T>(a));
            },
            owner);
    }
    // The typeless core of loadRes.
    static void loadAsset(const std::string& assetBundleKey, const std::string& assetName,
                          engine::AssetType type, Callback onLoaded, const engine::Object* owner = nullptr);

    template <typename T = engine::Asset>
    static bool isCached(const std::string& assetBundleKey, const std::string& assetName = "") {
        return OBJECT_CACHE.count(getObjectCacheKey(assetBundleKey, assetName)) > 0;
    }
    template <typename T>
    static std::shared_ptr<T> getCache(const std::string& assetBundleKey, const std::string& assetName = "") {
        auto it = OBJECT_CACHE.find(getObjectCacheKey(assetBundleKey, assetName));
        return it == OBJECT_CACHE.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second.obj);
    }
    template <typename T>
    static void preLoadAssets(const std::string& url, std::function<void()> onResLoaded) {
        loadRes<T>(url, [onResLoaded](std::shared_ptr<T>) {
            if (onResLoaded) onResLoaded();
        });
    }

    static std::string getAssetNameByKey(const std::string& key);
    static std::string getObjectCacheKey(const std::string& key, const std::string& assetName);
    static std::string getAssetBundleNameByKey(const std::string& key);

    // "Assets/Game/fgui/{folder}/{name}", "Assets/Game/sound/{file}", the atlas key of a tag.
    static std::string fuiPackagePath(const std::string& folder, const std::string& name);
    static std::string soundKey(const std::string& fileName);
    static std::string spriteAtlasKey(const std::string& tag);

    // Loads path + "_fui.bytes" and adds the package; onLoaded(false) when it is missing.
    static void loadFuiPackageAsync(const std::string& path, std::function<void(bool)> onLoaded,
                                    const engine::Object* owner = nullptr);
    // The resource loader of UI packages: textures only.
    static void loadFguiResTask(const std::string& name, const std::string& extension, engine::AssetType type,
                                Callback onLoaded);
    // Loads the scene bundle of the key (scene name: the key's file name without extension); callback
    // runs when done, also after a failure. preLoadSceneAsync does not ask for activation.
    static void loadSceneAsync(const std::string& assetBundleKey, std::function<void()> callback);
    static void loadSceneAsync(const std::string& assetBundleKey, bool bAllowSceneActivation,
                               std::function<void()> callback);
    static void preLoadSceneAsync(const std::string& assetBundleKey, std::function<void()> callback);
    // Not supported: logs "----preDownload" and answers null at once, so no waiter hangs.
    static void preDownload(const std::string& url, Callback onLoaded);

    // How packages are added; by default to engine::ui::Package, then the textures of its image
    // items are loaded. Null restores the default.
    static void setPackageInstaller(PackageInstaller installer);

    // Fills ServiceHooks::isMainPackageLoaded: the UI package "main" is in the toolkit.
    static void installServiceHooks();
    static bool isMainPackageLoaded();

    // Empties the cache and the waiter lists (tests).
    static void reset();

  private:
    static void onLoadPrefab(const std::string& assetBundleName, const std::string& cacheKey,
                             engine::AssetPtr obj);
};
