#pragma once
// The challenge daily shop: three slots (free coins, a piece for coins, a piece for a video) drawn
// again at the day's refresh hours, and two boxes (3000 coins, a video) that open again after each box
// refresh hour. A 1 s tick on the local wall clock runs both schedules. Saved under
// "mgrChallengeShop"; class-wide state, the component loads the record and starts the tick.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class Timer;

struct ChallengeShopSaveInfo {
    std::map<std::string, int> shopReceivedDict;
    std::map<std::string, int> shopRewardDict;
    std::vector<int> dayShopAutoRefreshCountList{0, 0, 0};
    int64_t lastShopRefreshTime = 0;
    std::map<std::string, int> boxReceivedDict;
    std::vector<int> dayBoxAutoRefreshCountList{0, 0, 0};
    int64_t lastBoxRefreshTime = 0;
};

class mgrChallengeShop : public engine::Component {
  public:
    static constexpr const char* RECORD_KEY = "mgrChallengeShop";

    using SaveInfo = ChallengeShopSaveInfo;
    static inline SaveInfo currSaveInfo;

    // Empties the record, loads it and starts the 1 s tick.
    mgrChallengeShop();

    static void loadRecord();
    static void saveRecord();
    static std::string toText();

    static void setShopReceivedState(int shopId, int state);
    static int getShopReceivedState(int shopId);
    static void cleanAllShopReceivedState();
    static void setShopReward(int shopId, int equipIdOrCoinAmount);
    static int getShopReward(int shopId);
    static void cleanShopReward();
    // Weighted draw of slot 2 or 3's drop group; 0 when it draws nothing.
    static int calculateShopDropEquip(int shopId);
    // One step of the shop schedule; the countdown text (empty when no hour is set).
    static std::string calculateShopLeftRefreshTime();
    static void forceRefreshShopReward();

    static void setBoxReceivedState(int boxId, int state);
    static int getBoxReceivedState(int boxId);
    static void cleanAllBoxReceivedState();
    static int calculateBoxDropEquip(int boxId);
    static std::string calculateBoxLeftRefreshTime();
    static void forceRefreshBoxReward();

    // The 1 s tick: the day flags back to zero on a new day, then both schedule steps.
    static void tick();
    // The refresh hours in use: the first three of the list, ascending.
    static std::vector<int> refreshHours(const std::vector<int>& configured);

    static void resetForTests();

  private:
    std::shared_ptr<Timer> tick_;
};
