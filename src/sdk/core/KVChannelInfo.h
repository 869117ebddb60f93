#pragma once
// Channel capabilities: what the channel module allows (channel), what the configuration switches on
// (sdk) and the merge of both, where a capability holds only when both allow it.
#include <string>

#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVChannelInfo {
  public:
    static inline const std::string TAG = "Base/KVChannelInfo";
    enum class Type { channel = 0, sdk = 1, merge = 2 };

    explicit KVChannelInfo(Type type);

    Type type;
    std::string channelUserId, appName, channelName, equipmentModel, platformVersionMessage, osVersionMessage;
    int cardType = 0;
    bool isLoginEnabled = false, isShareEnabled = false, isSupportRecordShare = false, isPayEnabled = false,
         isSupportVibrate = false, isSupportOpenUrl = false, isSupportFollowOfficialAccount = false,
         isSupportFavoriteGuide = false, isSupportInstallShortcut = false, isSupportHeadlineImRank = false;

    // channel: the live record; sdk and merge: snapshots.
    static KVChannelInfo& channelRecord();
    static KVChannelInfo getTypeInfo(Type type);
    void updateSDKInfo();
    // Forgets both records (SDK shutdown).
    static void reset();

    // The replies built from the merged view.
    static Json getBaseChannelInfoData();
    static Json getsetVersionInfoData();

  private:
    static KVChannelInfo& sdkRecord();
};

}  // namespace KVSDK
