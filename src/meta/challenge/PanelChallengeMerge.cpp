/*
 * Lets the player choose three unequipped pieces of the same kind and merge them into a higher
 * quality. The screen and its cells talk through events: a tapped bag cell sends its piece id, the
 * screen stores it in selectedIdList, fills a free slot and rebuilds the list, and cells of
 * another kind grey themselves out. Tapping a filled slot sends a cancel, which takes the piece
 * back out. The merge itself is left to mgrEquip; the quality change event then empties the slots
 * and the selection and shows the new piece.
 */
#include "meta/challenge/PanelChallengeMerge.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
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
#include "meta/challenge/PanelChallengeBag.h"
#include "meta/challenge/PanelChallengeEquipDetail.h"
#include "meta/challenge/mgrEquip.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

namespace {

// A piece that is not in the bag gives 0, so callers need no null test of their own.
int equipIdOf(int pieceId) {
    const EquipLevel* p = bagPiece(pieceId);
    return p ? p->equipId : 0;
}

bool contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

// ---------------------------------------------------------------- CustomItemMerge

void CustomItemMerge::getExportNodeNames() {
    PieceCell::getExportNodeNames();
    using C = CustomItemMerge;
    bindExports(*this, *this, "CC_", {exportButton(&C::buttonItem, "buttonItem", &C::on_click_buttonItem)});
    selectState = getController("selectState");
}

void CustomItemMerge::onCreate() {
    // The select event carries the chosen piece's id: the screen rebuilds the list (disposing the
    // tapped cell) before the other cells read it.
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_MERGE_SELECT_ITEM_CHALLENGE, this, [this](const std::any& d) {
        // This only ever switches a cell off. Cells come back on when the list is rebuilt and
        // setGameInfo works their state out again.
        if (equipIdOf(eventValue<int>(d)) != equipId_) setDisabled(true);
    });
    // With three pieces chosen, matching cells are switched off as well.
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_MERGE_SELECT_ITEM_FULL_CHALLENGE, this,
                                     [this](const std::any&) { setDisabled(true); });
}

void CustomItemMerge::dispose() {
    // The handlers capture this cell, so they must be gone before it is torn down.
    KVEventDispatcher::RemoveEvent(this);
    PieceCell::dispose();
}

// Sets the whole state of a cell, which may have shown another piece before. bCheckPinLevel is
// true when the rebuild has to apply the limits of the current picks itself, as after a cancel or
// a sort. After a pick it is false, because the cells' own event handlers apply them.
void CustomItemMerge::setGameInfo(int id, const std::vector<int>& selected, bool bCheckPinLevel) {
    PieceCell::setGameInfo(id);
    equipId_ = equipIdOf(id);
    const auto* row = db::get_challenge_equip_db(equipId_);
    bMaxPinLevel = row && row->bMaxPinLevel;
    bool chosen = contains(selected, id);
    if (selectState) selectState->setSelectedIndex(chosen ? 1 : 0);
    bool off = false;
    // The first pick decides the kind. If it has equip id 301, a piece with 302 is off and another
    // 301 stays on; once three are picked, the unpicked 301s go off too. With nothing picked,
    // every cell stays on.
    if (bCheckPinLevel && !selected.empty())
        off = equipId_ != equipIdOf(selected.front()) || (selected.size() >= 3 && !chosen);
    setDisabled(off);
}

// Keeps the flag, the grey look and the touch state in step; the click handler reads the flag.
void CustomItemMerge::setDisabled(bool disabled) {
    disabled_ = disabled;
    setGrayed(disabled);
    setTouchable(!disabled);
}

void CustomItemMerge::on_click_buttonItem() {
    engine::Log::info("---> on_click_buttonItem");
    if (disabled_) return;
    // A chosen cell does not undo its choice when tapped again; that is done from the slot at the
    // top.
    if (selectState && selectState->selectedIndex() == 1) return;
    // A piece of the highest quality has nothing to merge into, so it is stopped before the screen
    // hears of it.
    if (bMaxPinLevel) {
        mgrAlert::alertText("已经是最高品级了~");
        return;
    }
    // Set before the event goes out, because the screen's rebuild can dispose this cell; nothing
    // here may touch the cell after the dispatch.
    if (selectState) selectState->setSelectedIndex(1);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EQUIP_MERGE_SELECT_ITEM_CHALLENGE, onlyId);
}

// ---------------------------------------------------------------- CustomItemMergeTop

void CustomItemMergeTop::getExportNodeNames() {
    PieceCell::getExportNodeNames();
    using C = CustomItemMergeTop;
    bindExports(*this, *this, "CC_", {exportButton(&C::buttonItem, "buttonItem", &C::on_click_buttonItem)});
}

void CustomItemMergeTop::onCreate() {
    // After a merge the pieces in the slots are used up, so each slot empties itself.
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE, this,
                                     [this](const std::any&) { clear(); });
}

void CustomItemMergeTop::dispose() {
    KVEventDispatcher::RemoveEvent(this);
    PieceCell::dispose();
}

// An empty slot: no icon, no level, the plain frame.
void CustomItemMergeTop::clear() {
    // An id of 0 is what marks a slot as free; onSelect looks for it when placing a piece.
    onlyId = 0;
    if (loaderIcon) loaderIcon->setUrl("");
    if (labelLevel) labelLevel->setText("");
    if (rareState) rareState->setSelectedIndex(0);
    if (pinLevelState) pinLevelState->setSelectedIndex(0);
}

void CustomItemMergeTop::on_click_buttonItem() {
    engine::Log::info("---> on_click_buttonItem");
    if (onlyId == 0) return;
    // The id has to be sent before clear() sets it to 0, as the screen uses it to find the piece
    // to drop. The screen may clear this slot as well, and a second clear changes nothing.
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EQUIP_MERGE_CANCEL_SELECT_ITEM_CHALLENGE, onlyId);
    clear();
}

// ---------------------------------------------------------------- PanelChallengeMergeHelp

void PanelChallengeMergeHelp::getExportNodeNames() {
    using P = PanelChallengeMergeHelp;
    bindExports(*this, *this, "cc_", {exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelChallengeMergeHelp::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close();
}

// ---------------------------------------------------------------- PanelChallengeMerge

void PanelChallengeMerge::getExportNodeNames() {
    using P = PanelChallengeMerge;
    bindExports(*this, *this, "CC_",
                {exportField(&P::comMergeItem1, "comMergeItem1"), exportField(&P::comMergeItem2, "comMergeItem2"),
                 exportField(&P::comMergeItem3, "comMergeItem3"),
                 exportField(&P::comFinalMergeItem, "comFinalMergeItem"),
                 exportButton(&P::buttonMerge, "buttonMerge", &P::on_click_buttonMerge),
                 exportField(&P::comList, "comList"), exportField(&P::listEquip, "listEquip"),
                 exportButton(&P::buttonSort, "buttonSort", &P::on_click_buttonSort),
                 exportButton(&P::buttonHelp, "buttonHelp", &P::on_click_buttonHelp),
                 exportButton(&P::buttonBack, "buttonBack", &P::on_click_buttonBack)});
}

void PanelChallengeMerge::onAddPreLoadRes(TaskManager& task) {
    preloadPackages(task, {"challengeEquipIcon"});
}

void PanelChallengeMerge::onWeight() { ObjExtentions::WidgetBottom(comList); }

void PanelChallengeMerge::onLoaded() {
    // Pieces fill the slots in this order. An entry can be null if the layout lacks it, which is
    // why each loop over the list tests for that.
    mergeTopItemList = {comMergeItem1, comMergeItem2, comMergeItem3};
    // The preview only shows the next quality; it frees nothing.
    if (comFinalMergeItem && comFinalMergeItem->buttonItem) comFinalMergeItem->buttonItem->setTouchable(false);
    fill(false);
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_MERGE_SELECT_ITEM_CHALLENGE, this,
                                     [this](const std::any& d) { onSelect(eventValue<int>(d)); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_MERGE_CANCEL_SELECT_ITEM_CHALLENGE, this,
                                     [this](const std::any& d) { onCancel(eventValue<int>(d)); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_PIN_LEVEL_CHANGE_CHALLENGE, this,
                                     [this](const std::any& d) { onMerged(eventValue<int>(d)); });
}

void PanelChallengeMerge::Dispose() {
    // The handlers hold a plain pointer to this panel, so they are removed before the base class
    // takes it apart.
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

// Reads the unequipped pieces afresh and rebuilds every cell. The renderer stays with the list
// after this call and holds bCheckPinLevel by value, so it is set again each time.
void PanelChallengeMerge::fill(bool bCheckPinLevel) {
    showIdList = unequippedPieces(sortType);
    if (!listEquip) return;
    listEquip->itemRenderer = [this, bCheckPinLevel](int i, engine::ui::Node* item) {
        auto* cell = dynamic_cast<CustomItemMerge*>(item);
        if (cell && i >= 0 && i < static_cast<int>(showIdList.size()))
            cell->setGameInfo(showIdList[i], selectedIdList, bCheckPinLevel);
    };
    // A pick or a freed slot rebuilds the cells where the player was looking.
    float at = listEquip->scrollPos();
    // Going through 0 drops the old cells, so each one is filled anew even when the number of
    // pieces has not changed. This is also why the scroll position is saved first and put back
    // last.
    listEquip->setNumItems(0);
    listEquip->setNumItems(static_cast<int>(showIdList.size()));
    listEquip->setScrollPos(at);
}

void PanelChallengeMerge::clearPreview() {
    if (!comFinalMergeItem) return;
    if (comFinalMergeItem->loaderIcon) comFinalMergeItem->loaderIcon->setUrl("");
    comFinalMergeItem->setPinLevelCtrl(0);
}

void PanelChallengeMerge::onSelect(int id) {
    // Ignores a fourth pick, a piece that has left the bag and a piece already chosen, so
    // selectedIdList holds at most three different ids.
    if (selectedIdList.size() >= 3 || !bagPiece(id) || contains(selectedIdList, id)) return;
    selectedIdList.push_back(id);
    for (CustomItemMergeTop* slot : mergeTopItemList) {
        // The first free slot is taken, which may be a gap left by a cancel. If the middle slot of
        // three was freed, the new piece goes there but stands last in selectedIdList, so the two
        // orders can differ.
        if (slot && slot->onlyId == 0) {
            slot->setGameInfo(id);
            break;
        }
    }
    if (comFinalMergeItem) {
        // The next quality is the row with the following id: for equip 301 the preview shows 302.
        // Its frame index is one below the quality, so pinLevel 3 gives 2. If there is no such
        // row, the icon is blank and the frame index 0.
        const auto* next = db::get_challenge_equip_db(equipIdOf(id) + 1);
        if (comFinalMergeItem->loaderIcon) comFinalMergeItem->loaderIcon->setUrl(next ? next->itemIcon : "");
        comFinalMergeItem->setPinLevelCtrl(next ? next->pinLevel - 1 : 0);
    }
    fill(false);
    // Sent after the rebuild, so that the new cells hear it and switch themselves off.
    if (selectedIdList.size() == 3) KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EQUIP_MERGE_SELECT_ITEM_FULL_CHALLENGE);
}

// Takes one piece out of the selection and frees its slot. The preview stays while any pick is
// left, since the remaining ones are of the same kind.
void PanelChallengeMerge::onCancel(int id) {
    auto it = std::find(selectedIdList.begin(), selectedIdList.end(), id);
    if (it != selectedIdList.end()) selectedIdList.erase(it);
    for (CustomItemMergeTop* slot : mergeTopItemList)
        if (slot && slot->onlyId == id) slot->clear();
    if (selectedIdList.empty()) clearPreview();
    // The check is on, so the new cells follow the picks that remain; after the last one is
    // removed, every kind can be chosen again.
    fill(true);
}

// Opens the detail of the merged piece and starts the screen over. The selection is emptied before
// the list is filled, so no new cell is marked as chosen from the old ids.
void PanelChallengeMerge::onMerged(int newId) {
    PanelChallengeEquipDetailContext ctx;
    ctx.id = newId;
    ctx.showMode = 1;
    Director::openPanelByWait<PanelChallengeEquipDetail>(ctx);
    showIdList.clear();
    selectedIdList.clear();
    if (listEquip) listEquip->setNumItems(0);
    clearPreview();
    for (CustomItemMergeTop* slot : mergeTopItemList)
        if (slot) slot->clear();
    fill(false);
}

void PanelChallengeMerge::on_click_buttonMerge() {
    engine::Log::info("---> on_click_buttonMerge");
    if (selectedIdList.size() < 3) {
        mgrAlert::alertText("需要3个才能合成~");
        return;
    }
    // Nothing is cleared here. The slots and the selection are emptied when the quality change
    // event arrives, so without that event the picks stay as they are.
    mgrEquip::tryUpgradeEquipPinLevel(selectedIdList[0], selectedIdList[1], selectedIdList[2]);
}

void PanelChallengeMerge::on_click_buttonSort() {
    engine::Log::info("---> on_click_buttonSort");
    // The button works one way: once the order is 2, further taps do nothing and this screen
    // offers no way back to the earlier order.
    if (sortType == 2) return;
    sortType = 2;
    // Rebuilt with the check on, so picks already made keep limiting what else can be chosen.
    fill(true);
}

void PanelChallengeMerge::on_click_buttonHelp() {
    engine::Log::info("---> on_click_buttonHelp");
    Director::openPanelByWait<PanelChallengeMergeHelp>();
}

void PanelChallengeMerge::on_click_buttonBack() {
    engine::Log::info("---> on_click_buttonBack");
    close();
}
