#include "framework/assets/AssetBundleLoadAssetOperationSubAssetsFull.h"

#include "framework/assets/AssetBundleManager.h"

bool AssetBundleLoadAssetOperationSubAssetsFull::Update() {
    if (m_Loaded || !m_DownloadingError.empty()) return false;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    if (!m_DownloadingError.empty()) return false;
    if (!bundle) return true;
    std::string why;
    if (auto a = bundle->m_AssetBundle->loadAsset(m_AssetName, m_Type, &why)) {
        m_Request.push_back(a);
    } else {
        AssetBundleManager::Log(AssetBundleManager::LogType::Error, why);
    }
    m_Loaded = true;
    if (onLoaded) onLoaded();
    return false;
}

bool AssetBundleLoadAssetOperationSubAssetsFull::IsDone() {
    if (m_Loaded) return true;
    if (m_DownloadingError.empty()) return false;
    if (!m_ErrorLogged) {
        m_ErrorLogged = true;
        AssetBundleManager::Log(AssetBundleManager::LogType::Error, m_DownloadingError);
    }
    return true;
}
