#pragma once
// One ad unit of one provider class: load state, the rules for playing, the statistics records and
// the reports (kv_*) through which the provider tells what the ad did. Providers derive from it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/KVAdvAD.h"
#include "sdk/ads/KVAdvEnum.h"
#include "sdk/tools/KVError.h"
#include "sdk/tools/KVTimer.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVAdvItem;

class KVAdvObjectBase {
  public:
    static inline const std::string TAG = "Ad.KVAdvObjectBase";
    using Callback = std::function<std::shared_ptr<KVAdvObjectBase>(
        const std::string& moduleName, const std::string& arg, KVAdvEnum::LoadType)>;
    virtual ~KVAdvObjectBase() = default;

    // Construction: the factory calls it right after creating the object.
    void setup(const std::string& arg, KVAdvEnum::LoadType requested);

    virtual KVAdvEnum::AdvType advType() const = 0;
    virtual std::string advertiser() const = 0;
    virtual int support_loadType() const = 0;
    virtual void initAdv() = 0;
    virtual void playAdv(const Json& data) = 0;
    virtual void loadAdv() = 0;
    virtual void closeAdv() = 0;
    virtual bool isReady() = 0;
    virtual void clickAdv();
    virtual std::string className() const = 0;

    KVAdvAD createAdvAD(const std::shared_ptr<KVAdvItem>& advItem);
    void openAdv(const std::shared_ptr<KVAdvDelegate>& level);
    void closeAD(const std::shared_ptr<KVAdvDelegate>& level);
    void perload(bool delay);
    void setIsLoaded(bool loaded, bool delay);
    void reportAdvLog(KVAdvEnum::StatisType type, const std::string& failMsg,
                      const std::shared_ptr<KVAdvDelegate>& level = nullptr);

    void kv_startLoad();
    void kv_loadSuccess();
    void kv_loadFailed(const KVError& error);
    void kv_showSuccess();
    void kv_showFailed(const KVError& error);
    void kv_didClicked();
    void kv_didSkip();
    void kv_didClosed();

    void setAdBaseConfigSuccess(bool v);
    void setConfigSuccess(bool v);
    bool adBaseConfigSuccess() const { return adBaseConfigSuccess_; }
    bool configSuccess() const { return configSuccess_; }

    std::string arg;
    KVAdvEnum::LoadType loadType = KVAdvEnum::LoadType::none;
    bool isLoaded = false;
    bool isloading = false;
    bool loadWillShow = false;
    std::optional<KVError> loadError;
    bool isPlaying = false;
    // The level being served; the request's chain owns it, so a finished request lets go by itself.
    std::weak_ptr<KVAdvDelegate> dele;

  private:
    void fail(const std::shared_ptr<KVAdvDelegate>& level, const std::string& msg,
              const std::string& statisText);
    bool adBaseConfigSuccess_ = false;
    bool configSuccess_ = false;
    KVTimer::Ptr preloadTimer_;
};

}  // namespace KVSDK
