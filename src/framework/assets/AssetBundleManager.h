#pragma once
// Reads the bundle manifest, reads bundles (with their dependencies) from the content path, keeps
// loaded bundles with reference counts and runs the pending bundle and asset operations once per
// frame. One persistent component; its state is static.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/res/BundleManifest.h"
#include "engine/scene/Component.h"
#include "framework/assets/AssetBundleLoadOperation.h"
#include "framework/assets/LoadedAssetBundle.h"

class AssetBundleManager : public engine::Component {
  public:
    enum class LogMode { All = 0, None = 1 };
    enum class LogType { Info = 0, Warning = 1, Error = 2 };

    // Bounds of a bundle read and of an asset operation (engine real time).
    static constexpr double BUNDLE_READ_TIMEOUT = 30;
    static constexpr double LOAD_TIMEOUT = 60;

    AssetBundleManager();
    // The component, or null when there is none (or it was destroyed).
    static AssetBundleManager* Inst() { return s_Inst.get(); }

    // Reads the manifest bundle from the content path; onLoaded runs once it is installed (also,
    // after a logged error, when the manifest cannot be read, so start-up goes on).
    static void Initialize(const std::string& manifestAssetBundleName, std::function<void()> onLoaded);
    static void Initialize(std::function<void()> onLoaded) {
        Initialize("AssetBundleManifest", std::move(onLoaded));
    }

    // Loads the asset and calls func with it (null after any failure) once the operation is done.
    void LoadAsyncPrefab(const std::string& assetBundleName, const std::string& assetName,
                         engine::AssetType type, std::function<void(engine::AssetPtr)> func);
    template <typename T>
    void LoadAsyncPrefab(const std::string& assetBundleName, const std::string& assetName,
                         std::function<void(std::shared_ptr<T>)> func) {
        LoadAsyncPrefab(assetBundleName, assetName, T::kType,
                        [func](engine::AssetPtr a) { func(std::dynamic_pointer_cast<T>(a)); });
    }

    // Loads a scene from its bundle; func runs once the operation is done (also after a failure).
    void LoadAsyncLevel(const std::string& assetBundleName, const std::string& assetName,
                        bool bAllowSceneActivation, std::function<void()> func);
    static std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(const std::string& assetBundleName,
                                                                    const std::string& levelName,
                                                                    bool isAdditive,
                                                                    bool allowSceneActivation);
    static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                                         const std::string& assetName,
                                                                         engine::AssetType type);
    static void LoadAssetBundle(const std::string& assetBundleName,
                                bool isLoadingAssetBundleManifest = false);
    // The loaded bundle once it and its dependencies are loaded; null while loading, or with error
    // set when it or a dependency failed.
    static std::shared_ptr<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& assetBundleName,
                                                                   std::string& error);
    static bool IsAssetBundleDownloaded(const std::string& assetBundleName);
    static std::string appendMd5ToBundle(const std::string& assetBundleName);
    static std::string RemapVariantName(const std::string& assetBundleName);
    static void UnloadAssetBundle(const std::string& assetBundleName);
    static void Unload(const std::string& assetBundleName);
    static void Log(LogType logType, const std::string& text);

    static LogMode logMode() { return m_LogMode; }
    static void setLogMode(LogMode mode) { m_LogMode = mode; }
    static const std::vector<std::string>& ActiveVariants() { return m_ActiveVariants; }
    static bool manifestInstalled() { return m_AssetBundleManifest != nullptr; }
    // Text of a manifest that failed to load, else "".
    static const std::string& manifestError() { return m_ManifestError; }

    void update() override;

    // Installs a read manifest (the manifest operation calls it).
    static void installManifest(std::shared_ptr<engine::BundleManifest> manifest);
    static void failManifest(const std::string& error);
    // Forgets every bundle, operation and error (tests).
    static void reset();

    static inline LogMode m_LogMode = LogMode::All;
    static inline std::vector<std::string> m_ActiveVariants;
    static inline std::shared_ptr<engine::BundleManifest> m_AssetBundleManifest;
    static inline std::map<std::string, std::string> m_AssetBundleHashMap;
    static inline std::string m_BaseResPath;
    static inline std::string m_BaseDownloadingURLResPath;
    static inline std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadedAssetBundles;
    static inline std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadingAssetBundles;
    static inline std::map<std::string, std::string> m_DownloadingErrors;
    static inline std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
    static inline std::map<std::string, std::vector<std::string>> m_Dependencies;
    static inline std::string m_ManifestError;
    // Bundle reads started (tests count them).
    static inline int m_BundleReadCount = 0;

  private:
    static bool LoadAssetBundleInternal(const std::string& assetBundleName,
                                        bool isLoadingAssetBundleManifest);
    static void LoadDependencies(const std::string& assetBundleName, bool isNew);
    static void ProcessFinishedOperation(AssetBundleLoadOperation& operation);

    struct Wait {
        std::shared_ptr<AssetBundleLoadOperation> operation;
        std::function<void()> resume;
    };
    std::vector<Wait> m_Waits;
    static inline engine::WeakRef<AssetBundleManager> s_Inst;
};
