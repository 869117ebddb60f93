#pragma once
// The background loader used by gameplay: a priority queue of asset requests of which one at a
// time goes to ResLoader, highest priority first, then in request order.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "framework/assets/DownloadPriority.h"
#include "framework/assets/DownloadQueneItem.h"

class Timer;

class mgrDownload : public engine::Component {
  public:
    static inline int RES_GLOBAL_LOAD_COUNT = 0;
    static inline float perDownloadGapSecond = 0.3f;
    static inline bool bPerDownloadGap = false;
    static inline float lastDownloadTime = 0;
    static inline std::map<std::string, std::shared_ptr<DownloadQueneItem>> downloadQueneDict;
    static inline std::string currLoadingQueneItemCacheKey;
    static inline bool bStartAutoDownload = false;

    template <typename T>
    static void loadRes(const std::string& assetBundleKey, std::function<void(std::shared_ptr<T>)> onLoaded,
                        int priority, const engine::Object* owner = nullptr) {
        loadRes<T>(assetBundleKey, "", std::move(onLoaded), priority, owner);
    }
    template <typename T>
    static void loadRes(const std::string& assetBundleKey, const std::string& assetName,
                        std::function<void(std::shared_ptr<T>)> onLoaded, int priority,
                        const engine::Object* owner = nullptr) {
        loadAsset(
            assetBundleKey, assetName, T::kType,
            [onLoaded](engine::AssetPtr a) {
                if (onLoaded) onLoaded(std::dynamic_pointer_cast<T>(a));
            },
            priority, owner);
    }
    static void loadAsset(const std::string& assetBundleKey, const std::string& assetName,
                          engine::AssetType type, std::function<void(engine::AssetPtr)> onLoaded,
                          int priority, const engine::Object* owner = nullptr);

    static void startDownload() { bStartAutoDownload = true; }
    static void stopDownload() { bStartAutoDownload = false; }
    void loadRecord() {}
    void saveRecord() {}

    void start() override;
    // One pump tick: starts the next load unless one is in flight.
    static void onTimerFrameLoop();
    static void onItemLoaded(const std::shared_ptr<DownloadQueneItem>& item, engine::AssetPtr obj);

    // Empties the queue and switches the pump off (tests).
    static void reset();

  private:
    std::shared_ptr<Timer> m_Timer;
};
