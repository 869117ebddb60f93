#include "framework/assets/AssetBundleLoadLevelOperation.h"

#include "engine/core/Engine.h"
#include "engine/res/AssetBundle.h"
#include "engine/res/BundleLoader.h"
#include "framework/assets/AssetBundleManager.h"

AssetBundleLoadLevelOperation::AssetBundleLoadLevelOperation(std::string assetBundleName,
                                                             std::string levelName, bool isAdditive,
                                                             bool allowSceneActivation)
    : m_AssetBundleName(std::move(assetBundleName)),
      m_LevelName(std::move(levelName)),
      m_IsAdditive(isAdditive),
      m_AllowSceneActivation(allowSceneActivation),
      m_Deadline(engine::Engine::instance().clock().unscaledTime() + AssetBundleManager::LOAD_TIMEOUT) {}

bool AssetBundleLoadLevelOperation::timedOut() {
    if (engine::Engine::instance().clock().unscaledTime() <= m_Deadline) return false;
    if (m_DownloadingError.empty()) m_DownloadingError = "Loading scene " + m_LevelName + " timed out";
    return true;
}

bool AssetBundleLoadLevelOperation::Update() {
    if (m_Request || !m_DownloadingError.empty()) return false;
    std::string error;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, error);
    if (!error.empty()) {
        m_DownloadingError = error;
        return false;
    }
    if (bundle) {
        m_Request = engine::BundleLoader::loadAssetAsync(
            bundle->m_AssetBundle, engine::AssetBundle::toLower(m_LevelName), engine::AssetType::Any,
            AssetBundleManager::LOAD_TIMEOUT);
        return false;
    }
    return !timedOut();
}

bool AssetBundleLoadLevelOperation::IsDone() {
    if (!m_Request) {
        if (m_DownloadingError.empty() && !timedOut()) return false;
        if (!m_ErrorLogged) {
            m_ErrorLogged = true;
            AssetBundleManager::Log(AssetBundleManager::LogType::Error, m_DownloadingError);
        }
        return true;
    }
    return m_Request->isDone();
}
