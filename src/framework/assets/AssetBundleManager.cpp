#include "framework/assets/AssetBundleManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/res/AssetBundle.h"
#include "framework/assets/AssetBundleDownloadFromWebOperation.h"
#include "framework/assets/AssetBundleLoadAssetOperationFull.h"
#include "framework/assets/AssetBundleLoadLevelOperation.h"
#include "framework/assets/AssetBundleLoadManifestOperation.h"

namespace {
const char* kPleaseInitialize =
    "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";
}

AssetBundleManager::AssetBundleManager() { s_Inst.reset(this); }

void AssetBundleManager::Log(LogType logType, const std::string& text) {
    if (m_LogMode == LogMode::None) return;
    std::string line = "[AssetBundleManager] " + text;
    switch (logType) {
        case LogType::Error:
            engine::Log::error(line);
            break;
        case LogType::Warning:
            engine::Log::warn(line);
            break;
        case LogType::Info:
            engine::Log::info(line);
            break;
    }
}

void AssetBundleManager::Initialize(const std::string& manifestAssetBundleName,
                                    std::function<void()> onLoaded) {
    m_BaseResPath = engine::BundleLoader::contentUrl();
    m_ManifestError.clear();
    LoadAssetBundle(manifestAssetBundleName, true);
    m_InProgressOperations.push_back(std::make_shared<AssetBundleLoadManifestOperation>(
        manifestAssetBundleName, engine::BundleManifest::kAssetName, std::move(onLoaded)));
}

void AssetBundleManager::installManifest(std::shared_ptr<engine::BundleManifest> manifest) {
    if (m_AssetBundleManifest) Log(LogType::Warning, "AssetBundleManifest is Exists.");
    for (const auto& full : manifest->allBundles()) {
        size_t last = full.find_last_of('_');
        if (last == std::string::npos || last == 0) continue;
        std::string base = full.substr(0, last);
        auto [it, fresh] = m_AssetBundleHashMap.emplace(base, full);
        // A second bundle of the same base name keeps the first, so start-up goes on.
        if (!fresh && it->second != full)
            Log(LogType::Error, "duplicate bundle base name " + base + ": " + full + " ignored");
    }
    Log(LogType::Info, "init AssetBundleManifestObject");
    m_AssetBundleManifest = std::move(manifest);
    Log(LogType::Info, "set AssetBundleManifestObject");
}

void AssetBundleManager::failManifest(const std::string& error) {
    m_ManifestError = error.empty() ? "manifest not loaded" : error;
    Log(LogType::Error, "AssetBundleManifest not loaded: " + m_ManifestError);
}

std::string AssetBundleManager::RemapVariantName(const std::string& assetBundleName) {
    return engine::AssetBundle::toLower(assetBundleName);
}

std::string AssetBundleManager::appendMd5ToBundle(const std::string& assetBundleName) {
    std::string lower = engine::AssetBundle::toLower(assetBundleName);
    auto it = m_AssetBundleHashMap.find(lower);
    return it == m_AssetBundleHashMap.end() ? lower : it->second;
}

bool AssetBundleManager::IsAssetBundleDownloaded(const std::string& assetBundleName) {
    return m_LoadedAssetBundles.count(assetBundleName) > 0;
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName,
                                         bool isLoadingAssetBundleManifest) {
    if (!isLoadingAssetBundleManifest && !m_AssetBundleManifest) {
        Log(LogType::Error, kPleaseInitialize);
        return;
    }
    bool isNew = LoadAssetBundleInternal(assetBundleName, isLoadingAssetBundleManifest);
    if (!isLoadingAssetBundleManifest) LoadDependencies(assetBundleName, isNew);
}

bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName, bool) {
    if (auto it = m_LoadedAssetBundles.find(assetBundleName); it != m_LoadedAssetBundles.end()) {
        ++it->second->m_ReferencedCount;
        return false;
    }
    if (auto it = m_LoadingAssetBundles.find(assetBundleName); it != m_LoadingAssetBundles.end()) {
        ++it->second->m_ReferencedCount;
        return false;
    }
    // A bundle that failed stays failed for the run: no second read.
    if (m_DownloadingErrors.count(assetBundleName)) return false;
    ++m_BundleReadCount;
    m_InProgressOperations.push_back(std::make_shared<AssetBundleDownloadFromWebOperation>(
        assetBundleName, m_BaseResPath + assetBundleName, BUNDLE_READ_TIMEOUT));
    m_LoadingAssetBundles[assetBundleName] = std::make_shared<LoadedAssetBundle>();
    return true;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName, bool isNew) {
    if (!m_AssetBundleManifest) {
        Log(LogType::Error, kPleaseInitialize);
        return;
    }
    std::vector<std::string> deps = m_AssetBundleManifest->dependencies(assetBundleName);
    if (deps.empty()) return;
    for (auto& d : deps) d = RemapVariantName(d);
    if (isNew) m_Dependencies[assetBundleName] = deps;
    for (const auto& d : deps) LoadAssetBundleInternal(d, false);
}

std::shared_ptr<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(
    const std::string& assetBundleName, std::string& error) {
    if (auto e = m_DownloadingErrors.find(assetBundleName); e != m_DownloadingErrors.end()) {
        error = e->second;
        return nullptr;
    }
    auto it = m_LoadedAssetBundles.find(assetBundleName);
    if (it == m_LoadedAssetBundles.end()) return nullptr;
    auto deps = m_Dependencies.find(assetBundleName);
    if (deps == m_Dependencies.end()) return it->second;
    for (const auto& d : deps->second) {
        if (auto e = m_DownloadingErrors.find(d); e != m_DownloadingErrors.end()) {
            error = e->second;
            return nullptr;
        }
        if (!m_LoadedAssetBundles.count(d)) return nullptr;
    }
    return it->second;
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(
    const std::string& assetBundleName, const std::string& assetName, engine::AssetType type) {
    Log(LogType::Info, "Loading " + assetName + " from " + assetBundleName + " bundle");
    std::string lowerAsset = engine::AssetBundle::toLower(assetName);
    std::string lowerBundle = RemapVariantName(assetBundleName);
    std::shared_ptr<AssetBundleLoadAssetOperationFull> op;
    if (!m_AssetBundleManifest && m_ManifestError.empty()) {
        // Asked before the manifest is in: the operation starts the bundle load once it is.
        op = std::make_shared<AssetBundleLoadAssetOperationFull>(lowerBundle, lowerAsset, type, true);
    } else {
        std::string full = appendMd5ToBundle(lowerBundle);
        LoadAssetBundle(full);
        op = std::make_shared<AssetBundleLoadAssetOperationFull>(full, lowerAsset, type, false);
        if (!m_AssetBundleManifest) op->m_DownloadingError = kPleaseInitialize;
    }
    m_InProgressOperations.push_back(op);
    return op;
}

void AssetBundleManager::LoadAsyncPrefab(const std::string& assetBundleName, const std::string& assetName,
                                         engine::AssetType type, std::function<void(engine::AssetPtr)> func) {
    auto op = LoadAssetAsync(assetBundleName, assetName, type);
    m_Waits.push_back(Wait{op, [op, func = std::move(func)] {
                               if (func) func(op->GetAsset());
                           }});
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(
    const std::string& assetBundleName, const std::string& levelName, bool isAdditive,
    bool allowSceneActivation) {
    Log(LogType::Info, "Loading " + levelName + " from " + assetBundleName + " bundle");
    std::string full = appendMd5ToBundle(assetBundleName);
    LoadAssetBundle(full);
    auto op = std::make_shared<AssetBundleLoadLevelOperation>(full, levelName, false, allowSceneActivation);
    if (!m_AssetBundleManifest) op->setError(kPleaseInitialize);
    m_InProgressOperations.push_back(op);
    return op;
}

void AssetBundleManager::LoadAsyncLevel(const std::string& assetBundleName, const std::string& assetName,
                                        bool bAllowSceneActivation, std::function<void()> func) {
    m_Waits.push_back(
        Wait{LoadLevelAsync(assetBundleName, assetName, false, bAllowSceneActivation), std::move(func)});
}

void AssetBundleManager::ProcessFinishedOperation(AssetBundleLoadOperation& operation) {
    auto* download = dynamic_cast<AssetBundleDownloadOperation*>(&operation);
    if (!download) return;
    const std::string& name = download->assetBundleName;
    auto placeholder = m_LoadingAssetBundles.find(name);
    if (download->error.empty() && download->assetBundle) {
        if (placeholder != m_LoadingAssetBundles.end())
            download->assetBundle->m_ReferencedCount = placeholder->second->m_ReferencedCount;
        m_LoadedAssetBundles[name] = download->assetBundle;
    } else {
        std::string why = download->error.empty() ? name + " is not a valid asset bundle." : download->error;
        m_DownloadingErrors[name] =
            "Failed downloading bundle " + name + " from " + download->GetSourceURL() + ": " + why;
    }
    if (placeholder != m_LoadingAssetBundles.end()) m_LoadingAssetBundles.erase(placeholder);
}

void AssetBundleManager::update() {
    for (size_t i = 0; i < m_InProgressOperations.size();) {
        auto op = m_InProgressOperations[i];
        bool more = true;
        try {
            more = op->Update();
        } catch (const std::exception& e) {
            Log(LogType::Error, std::string("operation failed: ") + e.what());
            more = false;
        }
        if (more) {
            ++i;
        } else {
            m_InProgressOperations.erase(m_InProgressOperations.begin() + static_cast<long>(i));
            ProcessFinishedOperation(*op);
        }
    }
    // The frame-driven waits: each resumes once its operation is done.
    for (size_t i = 0; i < m_Waits.size();) {
        if (!m_Waits[i].operation->IsDone()) {
            ++i;
            continue;
        }
        Wait w = std::move(m_Waits[i]);
        m_Waits.erase(m_Waits.begin() + static_cast<long>(i));
        try {
            if (w.resume) w.resume();
        } catch (const std::exception& e) {
            Log(LogType::Error, std::string("load callback failed: ") + e.what());
        }
        if (!isAlive()) return;
    }
}

void AssetBundleManager::Unload(const std::string& assetBundleName) {
    std::string error;
    auto bundle = GetLoadedAssetBundle(assetBundleName, error);
    if (!bundle) return;
    if (--bundle->m_ReferencedCount == 0) {
        bundle->OnUnload();
        m_LoadedAssetBundles.erase(assetBundleName);
        m_Dependencies.erase(assetBundleName);
    }
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
    std::string name = engine::AssetBundle::toLower(assetBundleName);
    if (auto deps = m_Dependencies.find(name); deps != m_Dependencies.end()) {
        auto list = deps->second;
        for (const auto& d : list) Unload(d);
    }
    Unload(name);
}

void AssetBundleManager::reset() {
    m_LogMode = LogMode::All;
    m_AssetBundleManifest.reset();
    m_AssetBundleHashMap.clear();
    m_BaseResPath.clear();
    m_LoadedAssetBundles.clear();
    m_LoadingAssetBundles.clear();
    m_DownloadingErrors.clear();
    m_InProgressOperations.clear();
    m_Dependencies.clear();
    m_ManifestError.clear();
    m_BundleReadCount = 0;
    if (auto* inst = Inst()) inst->m_Waits.clear();
}
