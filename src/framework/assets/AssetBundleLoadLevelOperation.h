#pragma once
// Loads a scene from a bundle: done once the bundle (with its dependencies) is in and the scene's
// description asset is read, or with an error. The engine runs one scene, so activation only
// decides nothing more here; the flag is kept for callers.
#include <memory>
#include <string>

#include "engine/res/AssetRequest.h"
#include "framework/assets/AssetBundleLoadOperation.h"

class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
  public:
    AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName, bool isAdditive,
                                  bool allowSceneActivation);

    bool Update() override;
    bool IsDone() override;
    // The scene's description, once loaded.
    engine::AssetPtr GetScene() const {
        return m_Request && m_Request->isDone() ? m_Request->asset() : nullptr;
    }

    std::string m_AssetBundleName;
    std::string m_LevelName;
    bool m_IsAdditive;
    bool m_AllowSceneActivation;
    std::string m_DownloadingError;
    std::shared_ptr<engine::AssetRequest> m_Request;

  private:
    bool timedOut();
    double m_Deadline;
    bool m_ErrorLogged = false;
};
