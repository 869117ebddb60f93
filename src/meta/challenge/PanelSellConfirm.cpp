/*
 * Confirms the sale of a chosen set of bag pieces, at their total price or at twice that price
 * after a video. onLoaded copies the ids from the context, sums their prices and fills the list
 * and both amounts. The plain button goes straight to sell(1); the ad button only asks for a
 * video, and sell(2) follows when the success event for advId arrives. Both paths share the sold_
 * flag, so the first one to come is the one that pays.
 */
#include "meta/challenge/PanelSellConfirm.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/TaskManager.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/mgrEquip.h"
#include "ui/base/ExportNode.h"

void PanelSellConfirm::getExportNodeNames() {
    using P = PanelSellConfirm;
    bindExports(*this, *this, "CC_",
                {exportField(&P::listEquip, "listEquip"), exportButton(&P::buttonOk, "buttonOk", &P::on_click_buttonOk),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelSellConfirm::onAddPreLoadRes(TaskManager& task) {
    // The row component CustomItemSellConfirm belongs to challengeBag, so that package has to be
    // there before the list builds its cells.
    preloadPackages(task, {"challengeEquipIcon", "challengeBag"});
}

void PanelSellConfirm::onLoaded() {
    const auto* c = eventData<PanelSellConfirmContext>(context);
    if (!c) {
        engine::Log::error("PanelSellConfirm: opened without its context");
        close(true);
        return;
    }
    ctx = *c;
    idList = ctx.idList;
    allPrice = 0;
    // Pieces missing from the bag or without a table row add nothing. Prices of 100 and 250 show
    // 350 on the plain button and 700 on the ad button.
    for (int id : idList)
        if (const EquipLevel* p = bagPiece(id))
            if (const auto* row = db::get_challenge_equip_db(p->equipId)) allPrice += row->price;
    if (listEquip) {
        listEquip->itemRenderer = [this](int i, engine::ui::Node* item) {
            auto* cell = dynamic_cast<CustomItemSellConfirm*>(item);
            if (cell && i >= 0 && i < static_cast<int>(idList.size())) cell->setGameInfo(idList[i]);
        };
        listEquip->setNumItems(static_cast<int>(idList.size()));
    }
    for (auto [button, amount] : {std::pair{buttonOk, allPrice}, std::pair{buttonAd, 2 * allPrice}})
        if (auto* t = button ? button->getChildAs<engine::ui::Text>("amount") : nullptr)
            t->setText(std::to_string(amount));
    mgrAdv::statisVideoShow(advId);
    if (buttonAd) buttonAd->setVisible(true);
    // The event carries the name of the video it belongs to; any name other than advId is ignored,
    // so it cannot trigger this sale.
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (u && u->advName == advId) sell(2);
    });
}

void PanelSellConfirm::Dispose() {
    // The registered callback captures this, so it has to go before the panel does.
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

void PanelSellConfirm::sell(int times) {
    // One sale per dialog: a late video success after the plain sale pays nothing.
    if (sold_) return;
    sold_ = true;
    mgrEquip::sellEquip(idList);
    // sellEquip has already paid the price once, so only the rest is added: with allPrice 350 and
    // times 2, another 350 makes 700.
    if (times > 1 && mItem::Inst) mItem::Inst->addItem(mgrEquip::COIN_ITEM, allPrice * (times - 1), -1);
    close();
}

void PanelSellConfirm::on_click_buttonOk() {
    engine::Log::info("---> on_click_buttonOk");
    sell(1);
}

void PanelSellConfirm::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    if (!sold_) mgrAdv::dispatchAdv(advId);
}

void PanelSellConfirm::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close();
}
