#pragma once
// The enumerations of the advertisement engine and the launch cool-down per ad type.
#include <string>

namespace KVSDK {

class KVAdvEnum {
  public:
    enum class AdvType {
        all = 0,
        splash,
        inter,
        video,
        intervideo,
        banner,
        custom,
        embed,
        url,
        paster,
        icon
    };
    enum class RewardType { show = 0, click = 1, CloseNotSkip = 2 };
    enum class CountExp { rc = 0, sc, cc, fc, mcc };
    enum class DateExp { t = 0, d, w, m, y };
    enum class LoadType { none = 0, ordinary = 1, preload = 2 };
    enum class StatisType {
        totalAdvRequest = 0,
        branchAdvRequest,
        success,
        failed,
        clicked,
        playStart,
        playCompletion,
        loadAdvRequest,
        loadAdvSuccess,
        loadAdvFailed,
        close,
        hide
    };
    static constexpr int ADV_TYPE_COUNT = 11;

    static std::string name(AdvType t);
    static std::string name(CountExp c);
    static std::string name(DateExp d);
    static std::string name(StatisType s);
    static std::string name(RewardType r);
    // The ad type as the statistics records name it.
    static std::string statisName(AdvType t);
    static int getLaunchCd(AdvType t);
};

}  // namespace KVSDK
