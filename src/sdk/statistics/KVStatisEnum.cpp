/*
 * Translates report types between enum values, posted names and number texts, and gives the record
 * positions reserved for the SDK's own texts. KVStatisManager::post interleaves by these
 * positions, so their count for a type must equal the number of texts sdkTexts returns for it.
 */
#include "sdk/statistics/KVStatisEnum.h"

namespace KVSDK {

std::string KVStatisEnum::GetStringFromStatisReportType(KVStatisReportType type) {
    int v = static_cast<int>(type);
    // The number text is the enum value plus one: levelComplete is 8 and gives "9"; a value
    // outside 0 to 11 gives "".
    return v >= 0 && v <= 11 ? std::to_string(v + 1) : "";
}

const std::map<std::string, KVStatisReportType>& KVStatisEnum::StatisReportNameDic() {
    using T = KVStatisReportType;
    // startGame and onlineTime have no name here, so a post by name cannot reach them.
    static const std::map<std::string, T> m = {{"payInfo", T::payInfo},
                                               {"advInfo", T::advInfo},
                                               {"rixaRequest", T::rixaRequest},
                                               {"coinChange", T::coinChange},
                                               {"commonEvent", T::commonEvent},
                                               {"levelStart", T::levelStart},
                                               {"levelComplete", T::levelComplete},
                                               {"itemBuy", T::itemBuy},
                                               {"buyAction", T::buyAction},
                                               {"videoPointEvent", T::videoPointEvent}};
    return m;
}

const std::map<std::string, KVStatisReportType>& KVStatisEnum::StatisReportTypeDic() {
    static const std::map<std::string, KVStatisReportType> m = [] {
        std::map<std::string, KVStatisReportType> out;
        // Inverse of GetStringFromStatisReportType, "1" to "12"; the bound must grow with the
        // enum.
        for (int i = 0; i < 12; ++i) out[std::to_string(i + 1)] = static_cast<KVStatisReportType>(i);
        return out;
    }();
    return m;
}

std::vector<int> KVStatisEnum::StanceFromStatisReportType(KVStatisReportType type) {
    using T = KVStatisReportType;
    switch (type) {
        case T::startGame:
            // Position 0 is left for the start time that KVStatisManager::Init posts.
            return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        case T::payInfo:
        case T::advInfo:
            // The caller's first four texts fill the gap at 3 to 6, between the third and fourth
            // SDK texts.
            return {0, 1, 2, 7, 8};
        case T::rixaRequest:
        case T::onlineTime:
            return {0, 1, 2, 5, 6};
        case T::coinChange:
            return {0, 1, 2, 7, 8, 9};
        case T::commonEvent:
        case T::itemBuy:
        case T::buyAction:
            return {0, 1, 2, 6, 7, 8};
        case T::levelStart:
        case T::videoPointEvent:
            return {0, 1, 2, 5, 6, 7};
        case T::levelComplete:
            return {0, 1, 2, 11, 12, 13, 14};
    }
    return {};
}

}  // namespace KVSDK
