#pragma once
// The equipment bag: the role's attack and HP, the three slots, the unequipped pieces (sorted by
// equipment id on request) and the batch sale mode; its piece cells.
#include <functional>
#include <string>
#include <vector>

#include "meta/challenge/ChallengeCards.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Group;
class List;
}  // namespace engine::ui

// One unequipped piece: a tap opens its detail, or in sale mode toggles its selection.
class CustomItemBag : public PieceCell {
  public:
    static constexpr const char* URL = "ui://challengeBag/CustomItemBag";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;
    void on_click_buttonItem();

    bool bSelectMode = false;
    bool bSelected = false;
    engine::ui::Node* graphSaoGuang = nullptr;
    engine::ui::Controller* selectState = nullptr;

  private:
    void leaveSelectMode();
};

// A slot (1 hat, 2 weapon, 3 cloth): the piece in it with its name image, or the slot's empty page.
class CustomItemBagTop : public PieceCell {
  public:
    static constexpr const char* URL = "ui://challengeBag/CustomItemBagTop";
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    // id 0 (or an id not in the bag) shows the empty slot.
    void setGameInfo(int id, int type);
    void setEmptyCtrl(int index);
    void on_click_buttonItem();

    int type = 0;
    engine::ui::Loader* loaderName = nullptr;
    engine::ui::Group* groupBgIcon = nullptr;
    engine::ui::Controller* emptyState = nullptr;
};

class PanelChallengeBag : public PanelBase {
  public:
    std::string getSourceName() override { return "ui://challengeBag/PanelChallengeBag"; }
    std::string PANEL_NAME() const override { return "背包界面"; }
    void getExportNodeNames() override;
    void onWeight() override;
    void onAddPreLoadRes(TaskManager& task) override;
    void onLoaded() override;
    void Dispose() override;

    void fill();
    void on_click_buttonSort();
    void on_click_buttonMerge();
    void on_click_buttonSell();
    void on_click_buttonBatchSell();
    void on_click_buttonClose();
    void on_click_buttonMainEquip();
    void on_click_buttonMainStage();
    void on_click_buttonMainShop();
    // The ids shown in the list, in list order.
    const std::vector<int>& shownIds() const { return shownIds_; }
    bool inSaleMode() const;

    // Opens the daily shop (set by the shop's owner; unset, the button only closes the bag).
    static inline std::function<void()> openShop;

    std::vector<int> selectedIdList;
    int sortType = 0;
    engine::ui::Node* comList = nullptr;
    engine::ui::Button* buttonSort = nullptr;
    engine::ui::Button* buttonMerge = nullptr;
    engine::ui::Button* buttonSell = nullptr;
    engine::ui::Button* buttonBatchSell = nullptr;
    engine::ui::Node* comSellClickTip = nullptr;
    engine::ui::Text* labelSellClickTip = nullptr;
    engine::ui::List* listEquip = nullptr;
    CustomItemBagTop* comHat = nullptr;
    CustomItemBagTop* comWeapon = nullptr;
    CustomItemBagTop* comCloth = nullptr;
    engine::ui::Button* buttonClose = nullptr;
    engine::ui::Node* comBtmBtns = nullptr;
    engine::ui::Button* buttonMainEquip = nullptr;
    engine::ui::Button* buttonMainStage = nullptr;
    engine::ui::Button* buttonMainShop = nullptr;
    engine::ui::Text* labelAtkNum = nullptr;
    engine::ui::Text* labelHpNum = nullptr;

  private:
    void refreshSellCaption();
    void showSaleButtons(bool sale);
    std::vector<int> shownIds_;
};

// Unequipped pieces in the store's order, or sorted by equipment id, highest first (sortType 2).
std::vector<int> unequippedPieces(int sortType);

// The bag, detail, merge and sale screens' widget creators.
void registerEquipmentScreens();
