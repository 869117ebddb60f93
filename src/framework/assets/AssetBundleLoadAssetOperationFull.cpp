#include "framework/assets/AssetBundleLoadAssetOperationFull.h"

#include "engine/core/Engine.h"
#include "engine/res/BundleLoader.h"
#include "framework/assets/AssetBundleManager.h"

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(std::string bundleName,
                                                                     std::string assetName,
                                                                     engine::AssetType type,
                                                                     bool waitForManifest)
    : m_AssetBundleName(std::move(bundleName)),
      m_AssetName(std::move(assetName)),
      m_Type(type),
      m_WaitForManifest(waitForManifest),
      m_Deadline(engine::Engine::instance().clock().unscaledTime() + AssetBundleManager::LOAD_TIMEOUT) {}

bool AssetBundleLoadAssetOperationFull::timedOut() {
    if (engine::Engine::instance().clock().unscaledTime() <= m_Deadline) return false;
    if (m_DownloadingError.empty())
        m_DownloadingError = "Loading " + m_AssetName + " from " + m_AssetBundleName + " timed out";
    return true;
}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (m_Request) return false;
    if (!m_DownloadingError.empty()) return false;
    if (m_WaitForManifest) {
        if (AssetBundleManager::manifestInstalled()) {
            m_WaitForManifest = false;
            m_AssetBundleName = AssetBundleManager::appendMd5ToBundle(m_AssetBundleName);
            AssetBundleManager::LoadAssetBundle(m_AssetBundleName);
        } else if (!AssetBundleManager::manifestError().empty()) {
            m_DownloadingError = "no manifest: " + AssetBundleManager::manifestError();
            return false;
        } else {
            return !timedOut();
        }
    }
    std::string error;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, error);
    if (!error.empty()) {
        m_DownloadingError = error;
        return false;
    }
    if (bundle) {
        m_Request = engine::BundleLoader::loadAssetAsync(bundle->m_AssetBundle, m_AssetName, m_Type,
                                                         AssetBundleManager::LOAD_TIMEOUT);
        return false;
    }
    return !timedOut();
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    if (!m_Request) {
        if (m_DownloadingError.empty() && !timedOut()) return false;
        if (!m_ErrorLogged) {
            m_ErrorLogged = true;
            AssetBundleManager::Log(AssetBundleManager::LogType::Error, m_DownloadingError);
        }
        return true;
    }
    if (m_Request->isDone() && !m_Request->error().empty() && !m_ErrorLogged) {
        m_ErrorLogged = true;
        AssetBundleManager::Log(AssetBundleManager::LogType::Error, m_Request->error());
    }
    return m_Request->isDone();
}

engine::AssetPtr AssetBundleLoadAssetOperationFull::GetAsset() {
    return m_Request && m_Request->isDone() ? m_Request->asset() : nullptr;
}
