#include "framework/assets/AssetBundleLoadManifestOperation.h"

#include "framework/assets/AssetBundleManager.h"

bool AssetBundleLoadManifestOperation::Update() {
    if (m_Installed) return false;
    AssetBundleLoadAssetOperationFull::Update();
    if (!IsDone()) return true;
    m_Installed = true;
    if (auto manifest = GetAsset<engine::BundleManifest>()) {
        AssetBundleManager::installManifest(manifest);
    } else {
        std::string why = m_DownloadingError;
        if (why.empty() && m_Request) why = m_Request->error();
        AssetBundleManager::failManifest(why);
    }
    if (onLoaded) onLoaded();
    return false;
}
