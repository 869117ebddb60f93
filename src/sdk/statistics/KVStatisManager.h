#pragma once
// Statistics: report lists merged with the SDK's own texts into records, queued persistently and
// uploaded in batches of at most 100 (every 5 s and at each pause) with the scrambled POST.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/statistics/KVStatisEnum.h"
#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVTimer.h"

namespace KVSDK {

class KVStatisManager : public KVSingleton<KVStatisManager> {
  public:
    static inline const std::string TAG = "Statis/KVStatisManager";
    static inline const std::string DEFAULT_PATH = "/batchdataupload";
    static constexpr int KVStatis_tallyhub_max_count = 100;
    static constexpr int64_t BATCH_GIVE_UP_MS = 60000;
    void Init() override;

    static void startWork();
    static bool postStatisTypeNameData(const std::vector<std::string>& texts);
    static bool postTallyData(const std::vector<std::string>& texts);
    static bool postTallyhubWithType(KVStatisReportType type, const std::vector<std::string>& texts);
    static void reportRixaResultWithFailMsg(const std::string& rixaString, const std::string& failMsg);
    // The address used when the package names none: a build setting, empty (no upload) by default.
    static void setDefaultAddress(const std::string& address);

    void tryUploadToServer();
    void trimSetting();
    void onForeground();
    void onBackground();

    bool isStartStatis = false;
    std::string statisAppid;
    std::string kvsdkVersion;
    std::string accountAddr;
    std::string gameStartTimeFormattedStr;

  private:
    bool post(KVStatisReportType type, const std::vector<std::string>& texts);
    std::vector<std::string> sdkTexts(KVStatisReportType type, int64_t duration);
    KVTimer::Ptr timer;
    int64_t batchStartedAt_ = 0;
    std::vector<std::pair<std::string, int64_t>> levelStartMsgList;  // in opening order; local millis
    std::map<std::string, std::string> level_2_isGuide;
    int64_t isGameShowDate = 0;
    bool isGameShow = true;
    std::map<std::string, int> rixaFailMsgCountMap;
};

}  // namespace KVSDK
