/*
 * Runs the equipment bag: a list of unequipped pieces, three slots for worn ones and a batch sale.
 * fill() redraws all of it from mgrEquip, and the messages about changed pieces call it again.
 * During a sale the panel and the cells talk through messages: the panel announces the start, a
 * clicked cell toggles itself and reports its id, and the panel gathers the ids in selectedIdList
 * for the confirm dialog. The success message clears that list and brings the normal buttons back.
 */
#include "meta/challenge/PanelChallengeBag.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/TaskManager.h"
#include "framework/data/db.h"
#include "framework/services/GameStatistics.h"
#include "meta/challenge/PanelChallengeEquipDetail.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeMerge.h"
#include "meta/challenge/PanelSellConfirm.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ExportViewTool.h"
#include "ui/base/RegisterFui.h"

namespace {

// Shows one of the button's two looks and hides the other; a null button or a missing child is
// skipped.
void setSelected(engine::ui::Button* b, bool selected) {
    if (!b) return;
    if (auto* n = b->getChild("normal")) n->setVisible(!selected);
    if (auto* s = b->getChild("selected")) s->setVisible(selected);
}

}  // namespace

std::vector<int> unequippedPieces(int sortType) {
    std::vector<int> ids;
    // Keys without a dictionary entry, or with a null one, are left out.
    for (const auto& key : mgrEquip::getUnequipLevelIdList())
        if (const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(key); p && *p) ids.push_back((*p)->id);
    // Any other sortType keeps the manager's order. The stable sort leaves equal pieces as they
    // stood: equipIds 3, 7, 3 become 7, 3, 3 with the first 3 still ahead. The comparison
    // dereferences bagPiece(), so every id must still be in the bag.
    if (sortType == 2)
        std::stable_sort(ids.begin(), ids.end(), [](int a, int b) { return bagPiece(a)->equipId > bagPiece(b)->equipId; });
    return ids;
}

// Call it before these widgets are needed: it registers their creators and sets the hook through
// which the main panel opens the bag.
void registerEquipmentScreens() {
    RegisterFui::provide<CustomItemBag>(CustomItemBag::URL);
    RegisterFui::provide<CustomItemBagTop>(CustomItemBagTop::URL);
    RegisterFui::provide<CustomItemSellConfirm>(CustomItemSellConfirm::URL);
    RegisterFui::provide<CustomItemEquipDetail>(CustomItemEquipDetail::URL);
    RegisterFui::provide<CustomItemMerge>(CustomItemMerge::URL);
    RegisterFui::provide<CustomItemMergeTop>(CustomItemMergeTop::URL);
    PanelChallengeMain::openBag = [] { Director::openPanelByWait<PanelChallengeBag>(); };
}

// ---------------------------------------------------------------- CustomItemBag

void CustomItemBag::getExportNodeNames() {
    PieceCell::getExportNodeNames();
    graphSaoGuang = getChild("CC_graphSaoGuang");
    selectState = getController("selectState");
}

void CustomItemBag::onCreate() {
    ExportViewTool::bindClickFunc(this, [this] { on_click_buttonItem(); });
    // From this message on, a click marks the cell for sale instead of opening its details. A
    // cancel or a finished sale ends that.
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_READY_TO_SELECT_CHALLENGE, this,
                                     [this](const std::any&) { bSelectMode = true; });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_CANCEL_SELECT_CHALLENGE, this,
                                     [this](const std::any&) { leaveSelectMode(); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_SELL_EQUIP_SUC_CHALLENGE, this,
                                     [this](const std::any&) { leaveSelectMode(); });
}

void CustomItemBag::dispose() {
    // The handlers capture this, so they are removed before the cell goes.
    KVEventDispatcher::RemoveEvent(this);
    PieceCell::dispose();
}

// Sends no deselect message: the panel cancels only with an empty selection, and after a sale it
// clears the list itself.
void CustomItemBag::leaveSelectMode() {
    bSelectMode = false;
    bSelected = false;
    if (selectState) selectState->setSelectedIndex(0);
}

void CustomItemBag::on_click_buttonItem() {
    engine::Log::info("---> on_click_buttonItem");
    if (!bSelectMode) {
        PanelChallengeEquipDetailContext ctx;
        ctx.id = onlyId;
        Director::openPanelByWait<PanelChallengeEquipDetail>(ctx);
        return;
    }
    bSelected = !bSelected;
    if (selectState) selectState->setSelectedIndex(bSelected ? 1 : 0);
    // bSelected has already flipped here, so the first click reports a selection and the second
    // takes it back. The id goes out as an int, the type the panel's handlers read.
    KVEventDispatcher::DispatchEvent(bSelected ? BASE_MSG::MSG_EQUIP_SELL_SELECT_ITEM_CHALLENGE
                                               : BASE_MSG::MSG_EQUIP_SELL_CANCEL_SELECT_ITEM_CHALLENGE,
                                     onlyId);
}

// ---------------------------------------------------------------- CustomItemBagTop

void CustomItemBagTop::getExportNodeNames() {
    PieceCell::getExportNodeNames();
    using C = CustomItemBagTop;
    bindExports(*this, *this, "CC_",
                {exportField(&C::loaderName, "loaderName"), exportField(&C::groupBgIcon, "groupBgIcon")});
    emptyState = getController("emptyState");
}

void CustomItemBagTop::onCreate() { ExportViewTool::bindClickFunc(this, [this] { on_click_buttonItem(); }); }

void CustomItemBagTop::setGameInfo(int id, int slotType) {
    type = slotType;
    const EquipLevel* piece = id ? bagPiece(id) : nullptr;
    const auto* row = piece ? db::get_challenge_equip_db(piece->equipId) : nullptr;
    // The slot counts as filled only if the id, the piece, its table row and the base fill all
    // hold; otherwise the empty look below is set.
    if (row && PieceCell::setGameInfo(id)) {
        if (loaderName) loaderName->setUrl(row->nameIcon2);
        if (groupBgIcon) groupBgIcon->setVisible(false);
        return;
    }
    // An id of 0 marks the slot as empty, and on_click_buttonItem() then ignores clicks.
    onlyId = 0;
    if (loaderIcon) loaderIcon->setUrl("");
    if (loaderName) loaderName->setUrl("");
    if (groupBgIcon) groupBgIcon->setVisible(true);
    if (rareState) rareState->setSelectedIndex(0);
}

void CustomItemBagTop::setEmptyCtrl(int index) {
    if (emptyState) emptyState->setSelectedIndex(index);
}

void CustomItemBagTop::on_click_buttonItem() {
    engine::Log::info("---> on_click_buttonItem");
    if (onlyId == 0) return;
    PanelChallengeEquipDetailContext ctx;
    ctx.id = onlyId;
    // Unlike a list cell, a slot also passes fromId 1 and its type.
    ctx.fromId = 1;
    ctx.equipType = type;
    Director::openPanelByWait<PanelChallengeEquipDetail>(ctx);
}

// ---------------------------------------------------------------- PanelChallengeBag

void PanelChallengeBag::getExportNodeNames() {
    using P = PanelChallengeBag;
    bindExports(*this, *this, "CC_",
                {exportField(&P::comList, "comList"), exportButton(&P::buttonSort, "buttonSort", &P::on_click_buttonSort),
                 exportButton(&P::buttonMerge, "buttonMerge", &P::on_click_buttonMerge),
                 exportButton(&P::buttonSell, "buttonSell", &P::on_click_buttonSell),
                 exportButton(&P::buttonBatchSell, "buttonBatchSell", &P::on_click_buttonBatchSell),
                 exportField(&P::comSellClickTip, "comSellClickTip"),
                 exportField(&P::labelSellClickTip, "labelSellClickTip"), exportField(&P::listEquip, "listEquip"),
                 exportField(&P::comHat, "comHat"), exportField(&P::comWeapon, "comWeapon"),
                 exportField(&P::comCloth, "comCloth"),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportField(&P::comBtmBtns, "comBtmBtns"),
                 exportButton(&P::buttonMainEquip, "buttonMainEquip", &P::on_click_buttonMainEquip),
                 exportButton(&P::buttonMainStage, "buttonMainStage", &P::on_click_buttonMainStage),
                 exportButton(&P::buttonMainShop, "buttonMainShop", &P::on_click_buttonMainShop),
                 exportField(&P::labelAtkNum, "labelAtkNum"), exportField(&P::labelHpNum, "labelHpNum")});
}

void PanelChallengeBag::onAddPreLoadRes(TaskManager& task) {
    preloadPackages(task, {"challengeEquipIcon"});
}

void PanelChallengeBag::onWeight() {
    ObjExtentions::WidgetLeftBottom(comList, true, false);
    ObjExtentions::WidgetLeftBottom(comBtmBtns, true, false);
}

void PanelChallengeBag::onLoaded() {
    setSelected(buttonMainEquip, true);
    setSelected(buttonMainStage, false);
    setSelected(buttonMainShop, false);
    sortType = 0;
    // The renderer is set before fill(), which sets the item count. It checks the index against
    // shownIds_, so an item outside that list is left unfilled.
    if (listEquip)
        listEquip->itemRenderer = [this](int i, engine::ui::Node* item) {
            auto* cell = dynamic_cast<CustomItemBag*>(item);
            if (cell && i >= 0 && i < static_cast<int>(shownIds_.size())) cell->setGameInfo(shownIds_[i]);
        };
    fill();
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_SELL_SELECT_ITEM_CHALLENGE, this, [this](const std::any& d) {
        selectedIdList.push_back(eventValue<int>(d));
        refreshSellCaption();
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_SELL_CANCEL_SELECT_ITEM_CHALLENGE, this,
                                     [this](const std::any& d) {
                                         auto it = std::find(selectedIdList.begin(), selectedIdList.end(),
                                                             eventValue<int>(d));
                                         // An id that is not in the list is passed over, because
                                         // erase() must not be given end().
                                         if (it != selectedIdList.end()) selectedIdList.erase(it);
                                         refreshSellCaption();
                                     });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_SELL_EQUIP_SUC_CHALLENGE, this, [this](const std::any&) {
        selectedIdList.clear();
        fill();
        showSaleButtons(false);
    });
    // These changes can replace or remove pieces, so the ids gathered so far are dropped and the
    // button's caption goes back to cancel.
    for (const char* msg : {BASE_MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE, BASE_MSG::MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE,
                            BASE_MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE, BASE_MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE})
        KVEventDispatcher::RegisterEvent(msg, this, [this](const std::any&) {
            selectedIdList.clear();
            fill();
            refreshSellCaption();
        });
    GameStatistics::statisCommonEvent("50000", "0", "0");
}

void PanelChallengeBag::Dispose() {
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

void PanelChallengeBag::fill() {
    if (labelAtkNum) labelAtkNum->setText("攻击力：" + std::to_string(mgrChallengeGame::getBaseAtkNum()));
    if (labelHpNum) labelHpNum->setText("血量：" + std::to_string(mgrChallengeGame::getBaseHpNum()));
    // Replaced before the item count changes, since the renderer reads its ids from here.
    shownIds_ = unequippedPieces(sortType);
    if (listEquip) {
        // Going through 0 starts the list from empty even when the new count equals the old one.
        listEquip->setNumItems(0);
        listEquip->setNumItems(static_cast<int>(shownIds_.size()));
    }
    // The type follows the order of the slots: hat 1, weapon 2, cloth 3. It is raised outside the
    // null check, so a missing slot does not shift the ones after it.
    int type = 1;
    for (CustomItemBagTop* slot : {comHat, comWeapon, comCloth}) {
        if (slot) {
            const EquipLevel* piece = mgrEquip::getEquippedByTypeId(type);
            if (piece && bagPiece(piece->id)) {
                slot->setGameInfo(piece->id, type);
            } else {
                // Needed here because setGameInfo(0, type) resets the icon, the name and the
                // rarity but not the pin level.
                slot->setPinLevelCtrl(0);
                slot->setGameInfo(0, type);
                // Pages count from 0 and types from 1: an empty weapon slot, type 2, shows page 1.
                slot->setEmptyCtrl(type - 1);
            }
        }
        ++type;
    }
}

// Sale mode has no flag of its own; the visible sell button stands for it.
bool PanelChallengeBag::inSaleMode() const { return buttonSell && buttonSell->visible(); }

// One button carries two captions, chosen by the same test as in on_click_buttonSell(): with ids
// it sells, without them it cancels.
void PanelChallengeBag::refreshSellCaption() {
    if (!buttonSell) return;
    bool any = !selectedIdList.empty();
    if (auto* t = buttonSell->getChild("textSell")) t->setVisible(any);
    if (auto* t = buttonSell->getChild("textCancel")) t->setVisible(!any);
}

// The batch button and the sell button swap, so one of them shows at a time.
void PanelChallengeBag::showSaleButtons(bool sale) {
    if (buttonBatchSell) buttonBatchSell->setVisible(!sale);
    if (buttonSell) buttonSell->setVisible(sale);
    if (comSellClickTip) comSellClickTip->setVisible(sale);
}

void PanelChallengeBag::on_click_buttonSort() {
    engine::Log::info("---> on_click_buttonSort");
    // The sort stays on for later fills, for example after a sale; onLoaded() sets it back to 0.
    sortType = 2;
    fill();
}

void PanelChallengeBag::on_click_buttonMerge() {
    engine::Log::info("---> on_click_buttonMerge");
    Director::openPanelByWait<PanelChallengeMerge>();
}

void PanelChallengeBag::on_click_buttonBatchSell() {
    engine::Log::info("---> on_click_buttonBatchSell");
    // The caption is brought up to date before the button appears; the message then puts the cells
    // into select mode.
    refreshSellCaption();
    showSaleButtons(true);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EQUIP_READY_TO_SELECT_CHALLENGE);
}

void PanelChallengeBag::on_click_buttonSell() {
    engine::Log::info("---> on_click_buttonSell");
    // With nothing chosen the button cancels. The message is needed because the cells hold their
    // own mode and do not see the panel's buttons change.
    if (selectedIdList.empty()) {
        showSaleButtons(false);
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EQUIP_CANCEL_SELECT_CHALLENGE);
        return;
    }
    // The dialog sells its own copy: the bag empties its selection when the sale is announced.
    Director::openPanelByWait<PanelSellConfirm>(PanelSellConfirmContext{selectedIdList});
}

void PanelChallengeBag::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close();
}

// The bag is already the equipment tab, so a click only writes to the log.
void PanelChallengeBag::on_click_buttonMainEquip() { engine::Log::info("---> on_click_buttonMainEquip"); }

void PanelChallengeBag::on_click_buttonMainStage() {
    engine::Log::info("---> on_click_buttonMainStage");
    close();
}

void PanelChallengeBag::on_click_buttonMainShop() {
    engine::Log::info("---> on_click_buttonMainShop");
    // The shop is opened before the bag closes. Without a hook a warning is logged and the bag
    // closes all the same.
    if (openShop)
        openShop();
    else
        engine::Log::warn("PanelChallengeBag: no shop to open");
    close();
}
