#pragma once
// The arena's dialogs: the start pick (one of two skills, or none; a video draws a new pair), the
// after-boss pick (one of three, a random one with "No", all three for a video) and the weapon-squad
// offer, which nothing opens. Each runs its context's closeCb once when it closes.
#include <functional>
#include <string>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
}  // namespace engine::ui
class TaskManager;

struct PanelChallengeVedIdovStartSelectSkillContext {
    std::function<void()> closeCb;
};
struct PanelChallengeVedIdovThreeSelectOneContext {
    std::function<void()> closeCb;
};

// What both pick panels share: the packages they preload, the card fill and the once-only close.
class VedIdovPickPanel : public PanelBase {
  public:
    static constexpr const char* REWARD_PACKAGE = "Assets/Game/fgui/challengeReward/challengeReward";
    static constexpr const char* ICON_PACKAGE = "Assets/Game/fgui/challengeEquipIcon/challengeEquipIcon";
    static constexpr const char* FX_RED = "Assets/Artist/effect/prefab/fx_ui_rec_red.prefab";
    static constexpr const char* FX_PURPLE = "Assets/Artist/effect/prefab/fx_ui_rec_purple.prefab";
    static constexpr const char* FX_GOLD = "Assets/Artist/effect/prefab/fx_ui_rec_gold.prefab";

    std::string advId;
    std::vector<int> propIdList;

    void onAddPreLoadRes(TaskManager& task) override;
    void Dispose() override;
    // Closes once: the context's closeCb, then the panel.
    void closeWithCb();

  protected:
    // Fills one card with the skill's name picture, icon and description; keepBg is the background
    // shown (the others hide), fx its frame effect. A card without a skill is hidden.
    void fillCard(engine::ui::Button* card, int index, int keepBg, int bgCount, const char* fx);
    virtual std::function<void()> closeCb() const = 0;
    bool closed_ = false;
};

class PanelChallengeVedIdovStartSelectSkill : public VedIdovPickPanel {
  public:
    static constexpr const char* URL = "ui://challengeVedIdovStartSelectSkill/PanelChallengeVedIdovStartSelectSkill";
    PanelChallengeVedIdovStartSelectSkill() { advId = "ad_replace_prop_challenge"; }
    std::string getSourceName() override { return URL; }
    std::string PANEL_NAME() const override { return "zido开局二选一(天道机缘)"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillSkills();
    void on_click_buttonReward1();
    void on_click_buttonReward2();
    void on_click_buttonNo();
    void on_click_buttonAd();
    void on_click_buttonClose();

    engine::ui::Button* buttonReward1 = nullptr;
    engine::ui::Button* buttonReward2 = nullptr;
    engine::ui::Button* buttonNo = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonClose = nullptr;

  protected:
    std::function<void()> closeCb() const override;

  private:
    void take(size_t index);
};

class PanelChallengeVedIdovThreeSelectOne : public VedIdovPickPanel {
  public:
    static constexpr const char* URL = "ui://challengeVedIdovThreeSelectOne/PanelChallengeVedIdovThreeSelectOne";
    PanelChallengeVedIdovThreeSelectOne() { advId = "ad_get_all_prop_challenge"; }
    std::string getSourceName() override { return URL; }
    std::string PANEL_NAME() const override { return "zido天赐异象弹窗"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void fillSkills();
    void on_click_buttonItem1();
    void on_click_buttonItem2();
    void on_click_buttonItem3();
    void on_click_buttonNo();
    void on_click_buttonAd();
    void on_click_buttonClose();

    engine::ui::Button* buttonItem1 = nullptr;
    engine::ui::Button* buttonItem2 = nullptr;
    engine::ui::Button* buttonItem3 = nullptr;
    engine::ui::Button* buttonNo = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonClose = nullptr;

  protected:
    std::function<void()> closeCb() const override;

  private:
    void take(size_t index);
};

class PanelChallengeVedIdovAdGetGun : public PanelBase {
  public:
    static constexpr const char* URL = "ui://challengeVedIdovAdGetGun/PanelChallengeVedIdovAdGetGun";
    std::string advId = "ad_get_gun_challenge";
    std::string getSourceName() override { return URL; }
    std::string PANEL_NAME() const override { return "zido现代法器弹窗"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void Dispose() override;

    void on_click_buttonNo();
    void on_click_buttonAd();
    void on_click_buttonClose();

    engine::ui::Button* buttonNo = nullptr;
    engine::ui::Button* buttonAd = nullptr;
    engine::ui::Button* buttonClose = nullptr;
};

// Gives the ball its opener of the after-boss pick.
void registerVedIdovPanels();
