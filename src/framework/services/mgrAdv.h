#pragma once
// Advertisement gating: whether a point may be offered now, the request to the SDK, closing banners
// and native advertisements, and the results turned into "ADV_SHOW_SUC"/"ADV_SHOW_FAIL"/... events.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/data/DbRows.h"
#include "framework/services/SdkStruct.h"

class Timer;

class mgrAdv : public engine::Component {
  public:
    static inline const std::string RECORD_KEY = "KEY_ADV_DATA";
    // Longest wait for a result before paused music plays again (real seconds).
    static constexpr float RESULT_WAIT_SECONDS = 90;

    struct ADV_INFO {
        bool enable = true;
        float deltaTime = 0;
        float nextTime = 0;
        int maxCount = 0;
    };

    static bool bSoundPaused;
    static nlohmann::ordered_map<std::string, int> advData;
    static std::map<std::string, ADV_INFO> advCnf;
    static std::map<std::string, ADV_INFO> advPointCnf;
    static std::map<std::string, std::vector<int>> RIXA_RATIOS;
    // Requests sent and not answered yet, per point: a result is honoured only against one of these.
    static std::map<std::string, int> pendingRequests;

    mgrAdv();

    static bool checkActive(const std::string& advName, bool checkGuide = false);
    static bool dispatchAdv(const std::string& advName, const std::string& param = "",
                            bool ignoreCheck = false, bool showLoading = false);
    static bool hasAdv(const std::string& advName);
    static const db::adv_db* getAdvDb(const std::string& advName);
    static void statisVideoShow(const std::string& advName);
    static void closeAdv(const std::string& advName);
    static void closeNativeAdv(const std::string& advName, bool bManualClose);
    static void onNativeAdvClick(const std::string& advName, AdvUserData* userData);
    static void hotfixRixa();
    static void saveRecord();
    static int getMaxCount(const std::string& advName);

    static void onAdvShowResult_V6(const SdkStruct::R_openAdvResult& r);
    static void openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& r);
    static void clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult& r);
    static void clickAdvResult_V6(const SdkStruct::R_clickAdvResult& r);
    static void closeAdvResult(const SdkStruct::R_closeAdvResult& r);
    static void closeNativeAdvResult(const SdkStruct::R_closeAdvResult& r);

    // Static state back to its start values (tests).
    static void reset();

  private:
    static bool getActive(const db::adv_db& row);
    static void dispatchToSdk(const db::adv_db& row, const std::string& param);
    static void pauseMusicFor(const db::adv_db& row);
    static void resumeMusic();
    static float now();
    static std::shared_ptr<Timer> musicTimer;
};
