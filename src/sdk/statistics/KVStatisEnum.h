#pragma once
// The statistics report types: their numbers, the names callers may post, and the positions at which
// the SDK's own texts go into a record.
#include <map>
#include <string>
#include <vector>

namespace KVSDK {

enum class KVStatisReportType {
    startGame = 0,
    payInfo,
    advInfo,
    rixaRequest,
    coinChange,
    onlineTime,
    commonEvent,
    levelStart,
    levelComplete,
    itemBuy,
    buyAction,
    videoPointEvent
};

class KVStatisEnum {
  public:
    static std::string GetStringFromStatisReportType(KVStatisReportType type);
    static const std::map<std::string, KVStatisReportType>& StatisReportNameDic();
    static const std::map<std::string, KVStatisReportType>& StatisReportTypeDic();
    static std::vector<int> StanceFromStatisReportType(KVStatisReportType type);
};

}  // namespace KVSDK
