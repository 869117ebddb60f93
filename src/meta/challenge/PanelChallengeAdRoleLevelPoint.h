#pragma once
// The start treasure: a drawn weapon's star rewards for one video before the run starts; the card
// shows the best of them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Graph;
class Node;
}  // namespace engine::ui
class CustomItemPause;
class Timer;

struct PanelChallengeAdRoleLevelPointContext {
    std::function<void()> closeCb;
};

class PanelChallengeAdRoleLevelPoint : public PanelBase {
  public:
    static constexpr const char* EFFECT = "Assets/Artist/effect/prefab/fx_ui_rec_purple.prefab";

    std::string getSourceName() override { return "ui://challengeAdRoleLevelPoint/PanelChallengeAdRoleLevelPoint"; }
    std::string PANEL_NAME() const override { return "开局增加道行界面（天赐异宝）"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;
    void on_click_buttonAd();
    void on_click_buttonOk() { doClose(); }
    // The context's closeCb once, then the dialog closes.
    void doClose();

    // Weapons 1..5 that have star rewards: the draw is among these.
    static std::vector<int> offeredWeapons();
    // The weapon's star rewards, ascending, and the one its card shows: the max-level row, else the
    // highest star row; 0 when the weapon has none.
    static std::vector<int> starRewards(int bulletId);
    static int cardReward(int bulletId);

    std::string advId = "ad_add_role_level_point_challenge";
    int bulletId = 1;
    std::vector<int> rewardIdList;
    int rewardId = 0;
    bool bAded = false;
    engine::ui::Node* nodeLight = nullptr;
    engine::ui::Graph* graphEff = nullptr;
    CustomItemPause* comFaBao = nullptr;
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonAd = nullptr;

  private:
    std::shared_ptr<Timer> closeTimer_;
    bool done_ = false;
};
