#pragma once
// The reward rows of the sign-in and stage reward screens: a coin slot and up to three pieces, the
// row's caption and its state (0 locked, 1 claimable, 2 claimed) on the controller "state".
#include <string>
#include <vector>

#include "meta/challenge/mgrEquip.h"
#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Button;
class Controller;
class Loader;
class Text;
}  // namespace engine::ui

class RewardRowCell : public CustomComponent {
  public:
    static constexpr int SLOTS = 4;
    void getExportNodeNames() override;
    void dispose() override;

    // Slot 1 the coins, slots 2.. the pieces ("Lv1", rarity on "rareState" + k), slot 3 hidden for at
    // most one piece; the list the reward dialog grants is rebuilt.
    void fillRewards(int coins, const std::vector<int>& equipIds);
    void setState(int state);

    virtual void on_click_buttonCanReceive() = 0;
    virtual void on_click_buttonNoReceive() = 0;
    virtual void on_click_buttonReceived() = 0;

    std::vector<challengeGotItem> rewardList;
    engine::ui::Controller* btnStateCtrl = nullptr;
    engine::ui::Loader* loaderBg[SLOTS] = {};
    engine::ui::Loader* loaderIcon[SLOTS] = {};
    engine::ui::Text* labelAmount[SLOTS] = {};
    engine::ui::Button* buttonCanReceive = nullptr;
    engine::ui::Button* buttonNoReceive = nullptr;
    engine::ui::Button* buttonReceived = nullptr;
};

// One day of the seven-day sign-in.
class CustomChallgenSignItem : public RewardRowCell {
  public:
    static constexpr const char* URL = "ui://challengeSign/CustomChallgenSignItem";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void setGameInfo(int signId);
    void on_click_buttonCanReceive() override;
    void on_click_buttonNoReceive() override;
    void on_click_buttonReceived() override;

    int signId = 0;
    engine::ui::Text* labelDay = nullptr;
};

// One stage's pass reward.
class CustomStageRewardItem : public RewardRowCell {
  public:
    static constexpr const char* URL = "ui://challengeStageReward/CustomStageRewardItem";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void setGameInfo(int stageId);
    void on_click_buttonCanReceive() override;
    void on_click_buttonNoReceive() override;
    void on_click_buttonReceived() override;

    // "第" + numeral + "关".
    static std::string stageName(int stageId);
    // 一..十 from the list, composed past it: 十一, 二十, 二十三; digits beyond 99.
    static std::string numeral(int n);

    int stageId = 0;
    std::vector<std::string> stageNameList = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    engine::ui::Text* labelStage = nullptr;
};
