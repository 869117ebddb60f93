#pragma once
// The reward dialog: challenge coins and pieces granted once on "take", twice after the video; and
// its cells.
#include <functional>
#include <string>
#include <vector>

#include "meta/challenge/mgrEquip.h"
#include "ui/base/CustomComponent.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Controller;
class Graph;
class List;
class Loader;
class Text;
}  // namespace engine::ui
class CustomItemCoinChallenge;

struct PanelChallengeGotItemContext {
    std::vector<challengeGotItem> rewardList;
    std::function<void()> receiveCb;
    // The list was granted once already, in the frame its day, box or sweep was marked: taking it
    // only shows it, the video adds the second helping.
    bool granted = false;
};

// One reward: a piece (type 2) with its quality, or challenge coins (type 1) with their amount.
class CustomChallengeGotItem : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://challengeGotItem/CustomChallengeGotItem";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void setGameInfo(const challengeGotItem& entry);

    engine::ui::Controller* rareState = nullptr;
    engine::ui::Loader* loaderBg = nullptr;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Text* labelAmount = nullptr;
    engine::ui::Node* comSaoGuang = nullptr;
};

// A plain reward cell of the package; no screen fills it.
class CustomGotItem : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://challengeGotItem/CustomGotItem";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void setGameInfo(int) {}

    engine::ui::Loader* loaderBg = nullptr;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Text* labelAmount = nullptr;
};

class PanelChallengeGotItem : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeGotItem/PanelChallengeGotItem"; }
    std::string PANEL_NAME() const override { return "挑战关卡获得奖励弹窗"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void on_click_buttonOk();
    void on_click_buttonAd();
    // Grants the list (twice when doubled; once more when the flow granted it already), runs receiveCb
    // and closes 0.5 s later; only the first call of a dialog grants.
    void receive(bool doubled);
    // Adds the list's pieces and coins times times, nothing shown.
    static void grant(const std::vector<challengeGotItem>& list, int times);
    // For a reward whose day, box or sweep the caller has just marked (or paid): the list is granted
    // now, in the same frame, so no save can hold the mark without the reward; the dialog shows it.
    static void openGranted(std::vector<challengeGotItem> list, bool byWait = false);
    bool granted() const { return granted_; }

    std::string advId = "ad_double_got_reward_challenge";
    PanelChallengeGotItemContext ctx;
    engine::ui::List* listReward = nullptr;
    CustomItemCoinChallenge* comItemCoin = nullptr;
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Graph* graphReferPos = nullptr;

  private:
    bool granted_ = false;
};
