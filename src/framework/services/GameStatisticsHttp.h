#pragma once
// The direct statistics uploader: keeps the records itself (in the save record) and posts them in
// batches to the statistics service. Nothing in the game switches it on: it stays off until
// setUploadParams has all its parameters.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/build_config.h"

class Timer;

class GameStatisticsHttp {
  public:
    static constexpr int TYPE_GAME_START = 1;
    static constexpr int TYPE_PAY_INFO = 2;
    static constexpr int TYPE_ADV_INFO = 3;
    static constexpr int TYPE_RIXA_LOG = 4;
    static constexpr int TYPE_CURRENCY_INFO = 5;
    static constexpr int TYPE_USER_ONLINE_INFO = 6;
    static constexpr int TYPE_CUSTOM_EVENT = 7;
    static constexpr int TYPE_LEVEL_START = 8;
    static constexpr int TYPE_LEVEL_COMPLETE = 9;
    static constexpr int TYPE_BUY_INFO = 10;
    static constexpr int TYPE_BUY_ACTION = 11;
    static constexpr int TYPE_VIDEO_POINT_SWITCH_INFO = 12;
    static constexpr const char* UPLOAD_PATH = "/batchdataupload";
    // The statistics service's batch upload address.
    static inline std::string MULT_UPLOAD_SERVER_URL =
        std::string(build_config::statistics_server_url) + UPLOAD_PATH;
    static inline const std::string KEY_ARR_DATA = "key_game_statistics";
    static constexpr size_t MAX_BATCH = 100;
    static constexpr size_t FLUSH_AT = 10;

    struct CachedItem {
        std::string typeid_;  // statisticsId + "-" + type
        std::vector<std::string> updata;
    };

    static inline bool enable = false;
    static inline std::string updataUid;
    static inline std::string channelId;
    static inline std::string statisticsId;
    static inline std::string updataMd5;

    static void setUploadParams(const std::string& statisticsId, const std::string& channelId,
                                const std::string& uid, const std::string& md5);
    static void insertToCacheList(int type, const std::vector<std::string>& fields);
    static void flushCache();
    static void uploadToServer();

    static void onCommonEvent(int eventId, const std::string& p1, const std::string& p2, bool bGuiding);
    static void onGameStart();
    static void onVideoPointEvent(const std::string& id, const std::string& state, bool bGuiding);
    static void onAddItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                bool bGuiding);
    static void onSubItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                bool bGuiding);
    // The statistics dump of GameStatistics, also written to "statistics.txt" in the data folder.
    static void logAllData();

    static const std::vector<CachedItem>& cached() { return _postCachedList; }
    static void reset();

  private:
    static void init();
    static void saveCache();
    static void startTimer();
    static void onCurrency(const std::string& itemId, bool add, int amountDelta, const std::string& reason,
                           bool bGuiding);

    static inline std::vector<CachedItem> _postCachedList;
    static inline std::shared_ptr<Timer> _uploadTimer;
    static inline bool inited_ = false;
};
