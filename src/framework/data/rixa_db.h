#pragma once
// The remote-configuration record: every remote switch, rate, cool-down and list of the game, each with a
// built-in default. A remote configuration overwrites the fields whose names it holds as keys.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/data/CfgField.h"
#include "framework/data/rixa_db_fields.h"

namespace db {

class rixa_db {
  public:
#define GR_RIXA_DECLARE(type, name, def) static inline cfg_##type name = def;
    GR_RIXA_FIELDS(GR_RIXA_DECLARE)
#undef GR_RIXA_DECLARE

    using Ref = std::variant<cfg_int*, cfg_float*, cfg_bool*, cfg_text*, cfg_ints*, cfg_floats*, cfg_texts*>;
    struct Field {
        const char* name;
        Ref ref;
    };
    // All fields in declaration order.
    static const std::vector<Field>& fields();
    // The field of that name, or null.
    static const Field* field(std::string_view name);
    // The int-list field of that name, or null (advertisement rows name their rate lists this way).
    static const cfg_ints* getIntList(std::string_view name);

    // The channel capabilities copied from the channel information, in the order they are copied.
    static constexpr std::array<const char*, 20> CHANNEL_FLAGS = {"isAbout",
                                                                  "isThirdExit",
                                                                  "isShareEnabled",
                                                                  "isPayEnabled",
                                                                  "isKVMoreGame",
                                                                  "isUseSdkRank",
                                                                  "isWebView",
                                                                  "isShowUrlAdIcon",
                                                                  "isSupportRecordShare",
                                                                  "isSupportInstallShortcut",
                                                                  "isSupportFindMinigames",
                                                                  "isSupportRecommendationBtn",
                                                                  "is4399Watermark",
                                                                  "isJumpLeisureEnabled",
                                                                  "isSupportFollowOfficialAccount",
                                                                  "isSupportFavoriteGuide",
                                                                  "isSupportVibrate",
                                                                  "isSupportHeadlineImRank",
                                                                  "isSupportLaunchReward",
                                                                  "isShowAgeLevelInfo"};
    // Copies the channel's capabilities (values in CHANNEL_FLAGS order) and its age-rating text.
    static void applyChannel(const std::array<bool, 20>& flags, const std::string& ageLevel);

    // Overwrites the fields named by the keys of a JSON object text. The whole text applies or nothing
    // does: a text that is not a JSON object changes no field. False for such a text.
    static bool apply(const std::string& text);
    // The remote-configuration update: apply, rebuild the advertisement settings (onApplied), then
    // "SDK_RIXA_CHANGED" — also after an empty or failed text.
    static void hotfix(const std::string& text);
    // Set by the advertisement gating: rebuilds its rates, cool-downs and caps from the fields.
    static inline std::function<void()> onApplied;

    // Bounds-checked list read: the entry at the index, or the fallback.
    static int32_t listAt(const cfg_ints& list, long long index, int32_t fallback);

    // Every field back to its default (tests; a real run starts from the defaults).
    static void resetDefaults();
};

}  // namespace db
