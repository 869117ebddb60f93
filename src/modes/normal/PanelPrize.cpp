/*
 * Runs a board of nine prize boxes that are opened with free picks first and with picks from
 * advertisements afterwards. doClickPrize opens a box, draws its value, credits it through addCoin
 * and calls fillData, which sets the buttons from freeCount and openedCount. With no picks left, a
 * click requests an advertisement instead, and the ADV_SHOW_SUC listener grants new picks and
 * opens the box that was clicked.
 */
#include "modes/normal/PanelPrize.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/mItem.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/Saturate.h"
#include "ui/base/ExportViewTool.h"

void PanelPrize::getExportNodeNames() {
    // Nodes are bound by hand here; one that is missing or of another type becomes null, which
    // later code tests for.
    comItemCoin = dynamic_cast<CustomItemCoin*>(getChild("CC_comItemCoin"));
    for (int i = 0; i < kBoxes; ++i) {
        // Layout names and box indexes count from 1, the arrays from 0.
        std::string n = std::to_string(i + 1);
        comPrize[i] = dynamic_cast<engine::ui::Component*>(getChild("CC_comPrize" + n));
        buttonPrize[i] = dynamic_cast<engine::ui::Button*>(getChild("CC_buttonPrize" + n));
        if (buttonPrize[i])
            ExportViewTool::bindClickFunc(buttonPrize[i], [this, i, n] {
                engine::Log::info("---> on_click_buttonPrize" + n);
                doClickPrize(i + 1);
            });
    }
    buttonOk = dynamic_cast<engine::ui::Button*>(getChild("CC_buttonOk"));
    buttonAd = dynamic_cast<engine::ui::Button*>(getChild("CC_buttonAd"));
    if (buttonOk) ExportViewTool::bindClickFunc(buttonOk, [this] { on_click_buttonOk(); });
    if (buttonAd) ExportViewTool::bindClickFunc(buttonAd, [this] { on_click_buttonAd(); });
    // Saved before placeOk moves the button, so the paired position can be restored.
    if (buttonOk) okLayoutX_ = buttonOk->x();
}

void PanelPrize::placeOk(bool alone) {
    if (!buttonOk) return;
    float x = okLayoutX_;
    // Alone, it takes the middle of the place the pair shares.
    if (alone && buttonAd) x = (buttonAd->x() + okLayoutX_ + buttonOk->width()) / 2 - buttonOk->width() / 2;
    // Starts from the saved x, not the current one, so repeated calls don't shift the button
    // further.
    buttonOk->setX(x);
}

void PanelPrize::onLoaded() {
    // The row of the stage just won (also when the next one is a loop stage).
    if (auto* row = mgrGame::playedStageRow()) {
        freePrizeList.assign(row->freePrize.begin(), row->freePrize.end());
        adPrizeList.assign(row->adPrize.begin(), row->adPrize.end());
    }
    // One free pick for each entry in the list; an empty list starts the panel in the
    // advertisement state.
    freeCount = static_cast<int>(freePrizeList.size());
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (!u || u->advName != advId) return;
        // Stays set, so later boxes draw from adPrizeList.
        bAd = true;
        // Must precede doClickPrize, which at zero picks would request another advertisement.
        // Opening the clicked box leaves two picks; a request from buttonAd names no box and
        // leaves three.
        freeCount = 3;
        // The box index comes back through the host: only a closed box 1..9 opens.
        int index = 0;
        if (!u->param.empty() && RunUtil::parseInt(u->param, index)) doClickPrize(index);
        // Needed when no box was opened above, since doClickPrize refreshes the buttons only after
        // opening one.
        fillData();
    });
    fillData();
}

// Opening hides a box's button, so visibility is the record. A missing button counts as open,
// which lets doClickPrize use the pointer untested. The index must already be within 1 to kBoxes.
bool PanelPrize::isOpen(int index) const {
    engine::ui::Button* b = buttonPrize[index - 1];
    return !b || !b->visible();
}

void PanelPrize::fillData() {
    auto adIcon = [this](int i) { return buttonPrize[i] ? buttonPrize[i]->getChild("adIcon") : nullptr; };
    // Tested first, so that after the ninth box no advertisement is offered, even with no picks
    // left.
    if (openedCount > 8) {
        if (buttonAd) buttonAd->setVisible(false);
        if (buttonOk) buttonOk->setVisible(true);
        placeOk(true);
        return;
    }
    placeOk(false);
    if (freeCount <= 0) {
        for (int i = 0; i < kBoxes; ++i)
            if (buttonPrize[i] && buttonPrize[i]->visible())
                if (auto* icon = adIcon(i)) icon->setVisible(true);
        if (buttonAd) buttonAd->setVisible(true);
        if (buttonOk) buttonOk->setVisible(true);
        mgrAdv::statisVideoShow(advId);
        return;
    }
    for (int i = 0; i < kBoxes; ++i)
        if (auto* icon = adIcon(i)) icon->setVisible(false);
    if (buttonAd) buttonAd->setVisible(false);
    // While picks remain the panel offers no OK button; the player spends them first.
    if (buttonOk) buttonOk->setVisible(false);
}

void PanelPrize::doClickPrize(int index) {
    // The range tests come before isOpen because that one indexes the array unchecked.
    if (index < 1 || index > kBoxes || isOpen(index)) return;
    if (freeCount <= 0) {
        // The index travels as the request's param and comes back in ADV_SHOW_SUC; the box stays
        // closed until then.
        mgrAdv::dispatchAdv(advId, std::to_string(index));
        return;
    }
    buttonPrize[index - 1]->setVisible(false);
    const std::vector<int>& list = bAd ? adPrizeList : freePrizeList;
    // An empty list gives 0 without drawing, as its upper bound would be -1. Drawn entries stay in
    // the list, so a value can turn up more than once.
    int value =
        list.empty()
            ? 0
            : list[engine::Engine::instance().random().rangeInt(0, static_cast<int>(list.size()) - 1)];
    if (auto* c = comPrize[index - 1])
        if (auto* label = dynamic_cast<engine::ui::Text*>(c->getChild("labelPrize")))
            label->setText(std::to_string(value));
    addCoin(value);
    freeCount -= 1;
    openedCount += 1;
    fillData();
}

void PanelPrize::addCoin(int count) {
    if (!mItem::Inst) return;
    // Read before the credit, so the display can run from the old amount to the new: 500 before
    // and a prize of 80 end at 580. The sum is widened to 64 bits first, so it can't overflow
    // before being clamped to int.
    int before = mItem::Inst->getItemAmount("2");
    mItem::Inst->addItem("2", count, 8);
    if (comItemCoin) {
        comItemCoin->setAmount(before);
        comItemCoin->showAddCoinEffect(glm::vec3(ObjExtentions::GetGlobalPosition(this), 0), count,
                                       Saturate::toInt(static_cast<int64_t>(before) + count));
    }
}

void PanelPrize::on_click_buttonOk() {
    engine::Log::info("---> on_click_buttonOk");
    // Nothing is paid here; each prize was credited when its box opened.
    close();
}

void PanelPrize::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    // Sent without an index, so the advertisement grants picks and the player chooses the boxes.
    mgrAdv::dispatchAdv(advId);
}

void PanelPrize::Dispose() {
    // The advertisement listener holds a plain this and must not outlive the panel.
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}
