/*
 * Turns the advertisement enumerations into the strings used for them and looks up the launch
 * cool-down of an ad type. The name() overloads index fixed tables by the enumerator's value,
 * while statisName() overrides a few ad type names and falls back to name() for the rest.
 */
#include "sdk/ads/KVAdvEnum.h"

#include "sdk/core/KVConfig.h"

namespace KVSDK {

std::string KVAdvEnum::name(AdvType t) {
    // The order must match AdvType, as the value is the index: intervideo is 4 and gives
    // "intervideo". The index is not checked, so a new enumerator needs its entry here.
    static const char* n[] = {"all",    "splash", "inter", "video",  "intervideo", "banner",
                              "custom", "embed",  "url",   "paster", "icon"};
    return n[static_cast<int>(t)];
}
std::string KVAdvEnum::name(CountExp c) {
    static const char* n[] = {"rc", "sc", "cc", "fc", "mcc"};
    return n[static_cast<int>(c)];
}
std::string KVAdvEnum::name(DateExp d) {
    static const char* n[] = {"t", "d", "w", "m", "y"};
    return n[static_cast<int>(d)];
}
std::string KVAdvEnum::name(StatisType s) {
    // Twelve entries in StatisType order; inserting one in the middle of either list shifts the
    // names after it, for example close, now 10.
    static const char* n[] = {"totalAdvRequest", "branchAdvRequest", "success",        "failed",
                              "clicked",         "playStart",        "playCompletion", "loadAdvRequest",
                              "loadAdvSuccess",  "loadAdvFailed",    "close",          "hide"};
    return n[static_cast<int>(s)];
}
std::string KVAdvEnum::name(RewardType r) {
    static const char* n[] = {"show", "click", "CloseNotSkip"};
    return n[static_cast<int>(r)];
}

// Three types have a different name here than in name(): inter gives "interstitial", while video
// stays "video".
std::string KVAdvEnum::statisName(AdvType t) {
    switch (t) {
        case AdvType::inter:
            return "interstitial";
        case AdvType::embed:
            return "embedded";
        case AdvType::intervideo:
            return "fullscreen";
        default:
            return name(t);
    }
}

// Reads the configuration on each call, with 0 when the key is not set. Types without a case, such
// as splash and intervideo, get 0 without a lookup.
int KVAdvEnum::getLaunchCd(AdvType t) {
    switch (t) {
        case AdvType::inter:
            return KVConfig::getIntValue("i_sdk_adv_inter_launch_cd", 0);
        case AdvType::video:
            return KVConfig::getIntValue("i_sdk_adv_video_launch_cd", 0);
        case AdvType::banner:
            return KVConfig::getIntValue("i_sdk_adv_banner_launch_cd", 0);
        case AdvType::embed:
            return KVConfig::getIntValue("i_sdk_adv_embed_launch_cd", 0);
        case AdvType::url:
            return KVConfig::getIntValue("i_sdk_adv_url_launch_cd", 0);
        case AdvType::paster:
            return KVConfig::getIntValue("i_sdk_adv_paster_launch_cd", 0);
        default:
            return 0;
    }
}

}  // namespace KVSDK
