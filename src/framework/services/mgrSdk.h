/*
 * Gives the game a static interface to the host: callers send a request and later read the static
 * state or listen for an event, since no request returns its result directly. One instance has to
 * be constructed before answers can arrive, because the constructor registers the on... handlers.
 * After that the methods need no object, and all instances share the same state.
 */
#pragma once
// SDK services: channel information and remote configuration, sharing, video sharing, shortcuts,
// settings and exit, cross-promotion, vibration, rank data and the launch reward.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/services/SdkStruct.h"

class mgrSdk : public engine::Component {
  public:
    static inline const std::string RECORD_INSTALL_SHORTCUT = "RECORD_INSTALL_SHORTCUT";
    // Sent with each openJump request.
    static inline const std::string GAME_INDEX = "game517";
    static constexpr float minRecordTime = 15;

    // False until the channel answer has been applied, or until setVersion runs in a debug build.
    // exitGame shows no dialog before that.
    static bool isChnResult;
    // Lower-case app name, set only by a channel answer whose name is not empty. The uuid below is
    // overwritten by each channel answer.
    static std::optional<std::string> h5_channel;
    static std::optional<std::string> uuid;
    // Replaced as a whole by each channel answer, not added to.
    static std::vector<SdkStruct::JumpInfoData> _testJumpInfo;
    static std::optional<SdkStruct::R_getBaseChannelInfoResult> baseChannelInfo;
    // True from the moment the exit dialog is requested until it is answered, so a second dialog
    // cannot open on top.
    static bool bExitPanelPoped;
    static bool bLaunchRewardEnter;

    // Registers the result handlers once (a second instance shares them).
    mgrSdk();

    static void setVersion();
    static void getBaseChannelInfo();
    // Only RecordVideoAction::Start and Stop are sent.
    static void recordGameVideo(const std::string& action, int durationTime);
    static void shareVideo(const std::string& userData, const std::string& videoTag);
    static void installShortcut(const std::string& userData);
    // The answer arrives later and updates db::rixa_db::isSupportInstallShortcut, whereas
    // isInstallShortcut reads the local record at once.
    static void getShortcutState(const std::string& userData);
    static bool isInstallShortcut();
    static void openAdvancedSetting();
    static void exitGame();
    // Sends the exit command without asking the player; exitGame is the one that may ask first.
    static void thirdExitGame();
    static void share(const std::string& userData);
    static bool canShare();
    static bool canRewardJumpOtherGame();
    static void openJump(const std::string& type, int count);
    static void jumpOtherGame(const std::string& gameIndex, const std::string& type,
                              const std::string& userData);
    static void openMoreWonderful();
    // Without an intensity, "light" is sent.
    static void vibrate(const std::string& type, const std::optional<std::string>& intensity,
                        const std::string& userData);
    static void setHeadlineIMRankData(const std::string& value, int dataType, int priority,
                                      const std::string& userData);
    static void getHeadlineIMRankData(const std::string& rankType, const std::string& suffix,
                                      const std::string& rankTitle, const std::string& relationType,
                                      int dataType, const std::string& userData);
    static void navigateLaunchRewardScene();

    static void hotfixRixa_V6(const std::string& text);

    // The handlers are static, so they can be registered as plain functions and called directly,
    // as the debug timers do.
    static void onChannelInfoResult_V6(const SdkStruct::R_channelInfoResult& r);
    static void onBaseChannelInfoResult_V6(const SdkStruct::R_getBaseChannelInfoResult& r);
    static void onRixaInfoResult(const SdkStruct::R_rixaInfoResult& r);
    static void onRecorderGameVideoResult(const SdkStruct::R_recorderGameVideoResult& r);
    static void onShareGameVideoResult(const SdkStruct::R_shareGameVideoResult& r);
    static void onInstallShortcutResult(const SdkStruct::R_installShortcutResult& r);
    static void onGetShortcutStateResult(const SdkStruct::R_getShortcutStateResult& r);
    static void onShareResult(const SdkStruct::R_shareResult& r);
    static void onOpenJumpResult(const SdkStruct::R_openJumpGame& r);
    static void onJumpOtherGameResult(const SdkStruct::R_jumpOtherGameNormal& r);
    static void onJumpOtherGameRewardResult(const SdkStruct::R_jumpOtherGameReward& r);
    static void onSetHeadlineIMRankDataResult(const SdkStruct::R_SetHeadlineIMRankDataResult& r);
    static void onGetHeadlineIMRankDataResult(const SdkStruct::R_GetHeadlineIMRankDataResult& r);
    static void onLaunchRewardResult(const SdkStruct::R_LaunchRewardResult& r);

    // Static state back to its start values (tests).
    static void reset();
};
