#pragma once
// One piece in detail: its attribute at its level, the four quality lines of its family, and
// upgrade (coins or a video), upgrade to the top, equip, unequip and sale.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Color.h"
#include "meta/challenge/ChallengeCards.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Group;
}  // namespace engine::ui
class CustomItemCoinChallenge;

struct PanelChallengeEquipDetailContext {
    int id = 0;
    // 1 when the merge screen shows its new piece.
    int showMode = 0;
    std::function<void()> cb;
    // 1 when opened from a slot.
    int fromId = 0;
    int equipType = 0;
};

class CustomItemEquipDetail : public PieceCell {
  public:
    static constexpr const char* URL = "ui://challengeEquipDetail/CustomItemEquipDetail";
    std::string getSourceName() override { return URL; }
};

class PanelChallengeEquipDetail : public PanelBase {
  public:
    // The colour of the quality lines above the piece's own.
    static constexpr engine::ui::Color HIGHER_QUALITY{36 / 255.0f, 76 / 255.0f, 95 / 255.0f, 1};

    std::string getSourceName() override { return "ui://challengeEquipDetail/PanelChallengeEquipDetail"; }
    std::string PANEL_NAME() const override { return "装备详情界面"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void onAddPreLoadRes(TaskManager& task) override;
    void Dispose() override;

    // False, with the dialog closed, when the piece is no longer in the bag.
    bool fill();
    void on_click_buttonUpgrade();
    void on_click_buttonUpgradeToMax();
    void on_click_buttonEquip();
    void on_click_buttonUnequip();
    void on_click_buttonSell();
    void on_click_buttonClose();

    PanelChallengeEquipDetailContext ctx;
    std::vector<engine::ui::Text*> descLabelList;
    engine::ui::Controller* showCtrl = nullptr;
    std::string advId = "ad_upgrade_equip_challenge";
    bool bStatised = false;

    engine::ui::Loader* loaderName = nullptr;
    engine::ui::Loader* loaderPinLevel = nullptr;
    CustomItemEquipDetail* comItem = nullptr;
    CustomItemCoinChallenge* comItemCoin = nullptr;
    engine::ui::Button* buttonSell = nullptr;
    engine::ui::Button* buttonUpgrade = nullptr;
    engine::ui::Node* nodeAdIcon = nullptr;
    engine::ui::Button* buttonUpgradeToMax = nullptr;
    engine::ui::Button* buttonEquip = nullptr;
    engine::ui::Button* buttonUnequip = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Text* labelCurLevel = nullptr;
    engine::ui::Text* labelAttrAddName = nullptr;
    engine::ui::Text* labelAddAttrTotal = nullptr;
    engine::ui::Text* labelAddAttrBase = nullptr;
    engine::ui::Node* nodeAdd = nullptr;
    engine::ui::Text* labelAddAttrExtra = nullptr;
    engine::ui::Text* labelAttrDesc1 = nullptr;
    engine::ui::Text* labelAttrDesc2 = nullptr;
    engine::ui::Text* labelAttrDesc3 = nullptr;
    engine::ui::Text* labelAttrDesc4 = nullptr;
    engine::ui::Group* groupAttrNumGroup = nullptr;

  private:
    void upgraded(bool ok);
    std::vector<engine::ui::Color> packageColours_;
};

// A number as the detail shows it: up to seven significant digits, no trailing zeros (15, 2.5).
std::string attrText(double v);
