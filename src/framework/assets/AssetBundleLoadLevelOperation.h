#pragma once
// Loads a scene from a bundle: done once the bundle (with its dependencies) is in and the scene's
// description asset is read, or with an error. The engine runs one scene, so nothing is switched;
// the activation flag is kept for callers.
#include <memory>
#include <string>

#include "engine/res/AssetBundle.h"
#include "framework/assets/AssetBundleLoadAssetOperationFull.h"

class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
  public:
    AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName, bool isAdditive,
                                  bool allowSceneActivation)
        : m_AssetBundleName(assetBundleName),
          m_LevelName(levelName),
          m_IsAdditive(isAdditive),
          m_AllowSceneActivation(allowSceneActivation),
          m_Load(std::make_shared<AssetBundleLoadAssetOperationFull>(std::move(assetBundleName),
                                                                     engine::AssetBundle::toLower(levelName),
                                                                     engine::AssetType::Any, false)) {}

    bool Update() override { return m_Load->Update(); }
    bool IsDone() override { return m_Load->IsDone(); }
    // The scene's description, once loaded.
    engine::AssetPtr GetScene() { return m_Load->GetAsset(); }
    void setError(const std::string& error) { m_Load->m_DownloadingError = error; }

    std::string m_AssetBundleName;
    std::string m_LevelName;
    bool m_IsAdditive;
    bool m_AllowSceneActivation;

  private:
    std::shared_ptr<AssetBundleLoadAssetOperationFull> m_Load;
};
