#pragma once
// The counters of the challenge screens: challenge coins (item "4"), the run's coins, challenge
// energy (item "5"), the attack and hit-point readout and the run's picked-up pieces.
#include <glm/glm.hpp>
#include <string>

#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/ItemCounters.h"
#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Node;
class Text;
}  // namespace engine::ui

class CustomItemCoinChallenge : public CustomItemCoinCounter {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemCoinChallenge";
    CustomItemCoinChallenge() : CustomItemCoinCounter({URL, "4", "ui://base/coinPrize"}) {}
};

// The coins of the live run: set by the main screen only, its fly-in ends on the total it was given.
class CustomItemCoinShowChallenge : public CustomItemCoinCounter {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemCoinShowChallenge";
    CustomItemCoinShowChallenge() : CustomItemCoinCounter({URL, "4", "ui://base/coinPrize"}) {}
    void onCreate() override { fillData(0); }

  protected:
    void afterRoll() override {}
};

class CustomItemEnergyChallenge : public CustomItemEnergyCounter {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemEnergyChallenge";
    CustomItemEnergyChallenge()
        : CustomItemEnergyCounter({URL, "5", "free_energy_challenge", &mgrChallengeGame::bEnergyInfinite}) {}
};

// "攻击:" and "血量:" of the role with equipment and blessings, refreshed by every change of them.
class CustomRoleInfoChallenge : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomRoleInfoChallenge";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;
    void fillData();

    engine::ui::Text* labelAtkNum = nullptr;
    engine::ui::Text* labelHpNum = nullptr;
};

// The pieces picked up in this run, with the piece's icon flying in at each pickup.
class CustomItemStagePrizeBox : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemStagePrizeBox";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override { refreshShowNum(); }
    void refreshShowNum();
    // Icons of the piece from a root-space point; the number changes at once.
    void showChangeCoinEff(glm::vec3 from, int addNum, int equipId);
    glm::vec2 getIconGlobalPos() const;
    void playSound();

    float lastPlaySoundTime = -1;
    engine::ui::Node* nodeIcon = nullptr;
    engine::ui::Text* labelStageGotEquipNum = nullptr;
};

// The equipment icons of a grant or gift flying from a root-space point onto target (pool
// "IconEquipAnim", end scale 0.8); they live on the top layer and outlive the dialog.
int flyEquipIcons(int equipId, glm::vec2 from, const engine::ui::Node* target, int count);
