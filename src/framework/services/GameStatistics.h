/*
 * Offers the game one static method per kind of event, all leading through the private report to
 * postTallyhub. The state is static and shared, so init should run before the first one-time
 * event. The userParams pointers are read only during the call and stay the caller's.
 */
#pragma once
// Statistics reports: each one a JSON array of texts sent at once as "/c/postTallyhub".
#include <map>
#include <string>
#include <vector>

class GameStatistics {
  public:
    using Params = std::vector<std::string>;

    // Gates the sending in postTallyhub alone; one-time ids are still recorded while it is false.
    static bool enable;
    static std::map<std::string, int> test_data;
    // Ids of the one-time events already reported. Only the presence of a key is tested, not its
    // value.
    static std::map<std::string, int> onceEventId;
    // Used for both loading and saving, so a changed key forgets the stored ids and their events
    // go out again.
    static inline const std::string KEY = "key_statistics";

    static void init();

    static void statisCommonEvent(const std::string& id, const std::string& param1 = "0",
                                  const std::string& param2 = "0", const Params* userParams = nullptr);
    static void statisCommonEventOnce(const std::string& id);
    static void statisOnStageStart(const std::string& stageName, const std::string& reason = "0",
                                   const Params* userParams = nullptr);
    static void statisOnStageEnd(const std::string& stageName, const std::string& result,
                                 const std::string& reason, const Params* userParams = nullptr);
    static void statisOnAddItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                      const Params* userParams = nullptr);
    static void statisOnSubItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                      const Params* userParams = nullptr);
    // shopId is a pointer so that it may be null, which is sent as an empty text.
    static void statisOnItemBought(const std::string* shopId, int amount, const std::string& reason,
                                   const Params* userParams = nullptr);
    static void statisOnBuyAction(const std::string& reason, const std::string& shopName,
                                  const std::string& result, const Params* userParams = nullptr);
    static void statisVideoPointEvent(const std::string& adStatisticsId, const std::string& state,
                                      const Params* userParams = nullptr);

    // Sends the list as it stands, without the guide flag and extras that report adds.
    static void postTallyhub(const Params& list);
    static void insertUserParams(Params& list, const Params* extras);
    static void saveData();
    static void logAllData();
    static bool isGuiding();

    static void reset();

  private:
    static void report(Params list, const Params* userParams);
};
