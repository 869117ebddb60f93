/*
 * Shows one bag piece, looked up by the id in the context, and passes the player's choices on to
 * mgrEquip. fill() is the single refresh: it reads the piece and its table row anew, so it runs on
 * load and after upgrades. Upgrades by coins and by video both end in upgraded(), which refreshes
 * and reports the result. The visibility of nodeAdIcon is shared state: fill() sets it, and the
 * upgrade button reads it to choose between video and coins. Equip, unequip and sale close the
 * panel instead of refreshing it.
 */
#include "meta/challenge/PanelChallengeEquipDetail.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/TaskManager.h"
#include "framework/data/db.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/mgrEquip.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

namespace {

void setAmount(engine::ui::Button* b, int amount) {
    // A missing button or a button without an "amount" text is simply skipped.
    if (auto* t = b ? b->getChildAs<engine::ui::Text>("amount") : nullptr) t->setText(std::to_string(amount));
}

}  // namespace

std::string attrText(double v) {
    char buf[32];
    // Seven digits hide binary rounding: 0.07 * 100 is 7.000000000000001 as a double but prints as
    // "7". From 10000000 upwards this format switches to exponent notation.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

void PanelChallengeEquipDetail::getExportNodeNames() {
    using P = PanelChallengeEquipDetail;
    bindExports(*this, *this, "CC_",
                {exportField(&P::loaderName, "loaderName"), exportField(&P::loaderPinLevel, "loaderPinLevel"),
                 exportField(&P::comItem, "comItem"), exportField(&P::comItemCoin, "comItemCoin"),
                 exportButton(&P::buttonSell, "buttonSell", &P::on_click_buttonSell),
                 exportButton(&P::buttonUpgrade, "buttonUpgrade", &P::on_click_buttonUpgrade),
                 exportField(&P::nodeAdIcon, "nodeAdIcon"),
                 exportButton(&P::buttonUpgradeToMax, "buttonUpgradeToMax", &P::on_click_buttonUpgradeToMax),
                 exportButton(&P::buttonEquip, "buttonEquip", &P::on_click_buttonEquip),
                 exportButton(&P::buttonUnequip, "buttonUnequip", &P::on_click_buttonUnequip),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportField(&P::labelCurLevel, "labelCurLevel"), exportField(&P::labelAttrAddName, "labelAttrAddName"),
                 exportField(&P::labelAddAttrTotal, "labelAddAttrTotal"),
                 exportField(&P::labelAddAttrBase, "labelAddAttrBase"), exportField(&P::nodeAdd, "nodeAdd"),
                 exportField(&P::labelAddAttrExtra, "labelAddAttrExtra"),
                 exportField(&P::labelAttrDesc1, "labelAttrDesc1"), exportField(&P::labelAttrDesc2, "labelAttrDesc2"),
                 exportField(&P::labelAttrDesc3, "labelAttrDesc3"), exportField(&P::labelAttrDesc4, "labelAttrDesc4"),
                 exportField(&P::groupAttrNumGroup, "groupAttrNumGroup")});
    // The controller is fetched by name and may be null, so its user checks it first.
    showCtrl = resNode ? resNode->getController("showState") : nullptr;
}

void PanelChallengeEquipDetail::onAddPreLoadRes(TaskManager& task) {
    preloadPackages(task, {"challengeEquipIcon", "challengeMain"});
}

void PanelChallengeEquipDetail::onLoaded() {
    const auto* c = eventData<PanelChallengeEquipDetailContext>(context);
    if (!c) {
        engine::Log::error("PanelChallengeEquipDetail: opened without its context");
        close(true);
        return;
    }
    // Copied, so later clicks and events read the panel's own ctx and not the event-style context
    // value.
    ctx = *c;
    if (ctx.showMode == 1 && showCtrl) showCtrl->setSelectedIndex(1);
    // A piece opened from its slot is already worn, so it offers unequip in place of equip and
    // sale.
    if (ctx.fromId == 1) {
        if (buttonEquip) buttonEquip->setVisible(false);
        if (buttonSell) buttonSell->setVisible(false);
        if (buttonUnequip) buttonUnequip->setVisible(true);
    } else if (buttonUnequip) {
        buttonUnequip->setVisible(false);
    }
    descLabelList = {labelAttrDesc1, labelAttrDesc2, labelAttrDesc3, labelAttrDesc4};
    // Must run before the first fill(), which recolours these labels; the original colours could
    // not be read back afterwards. A missing label still adds an entry, so both vectors keep the
    // same indexes.
    for (auto* l : descLabelList) packageColours_.push_back(l ? l->color() : engine::ui::Color{});
    // On failure the panel has already been closed, so no listeners are registered for it.
    if (!fill()) return;
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // The video has paid for this level, hence true here where the coin buttons pass false.
        if (u && u->advName == advId) upgraded(mgrEquip::tryUpgradeEquipLevel(ctx.id, true));
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE, this, [](const std::any&) {});
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_SELL_EQUIP_SUC_CHALLENGE, this, [](const std::any&) {});
}

void PanelChallengeEquipDetail::Dispose() {
    // The video handler captures this, so the listeners go before the base class tears the panel
    // down.
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

bool PanelChallengeEquipDetail::fill() {
    const EquipLevel* piece = bagPiece(ctx.id);
    const auto* row = piece ? db::get_challenge_equip_db(piece->equipId) : nullptr;
    if (!row) {
        engine::Log::error("PanelChallengeEquipDetail: no piece " + std::to_string(ctx.id) + " in the bag");
        close(true);
        return false;
    }
    int level = piece->level;
    // Level 1 is the bare base value, and each further level adds one step. With base 10, step 2
    // and level 4, extra is 6 and the total 16.
    double extra = static_cast<double>(row->upgradeAddAttrNum) * (level - 1);
    auto attr = [&](const char* name, double base, double scale, const char* unit) {
        if (labelAttrAddName) labelAttrAddName->setText(name);
        if (labelAddAttrTotal) labelAddAttrTotal->setText(attrText((base + extra) * scale) + unit);
        if (labelAddAttrBase) labelAddAttrBase->setText(attrText(base * scale) + unit);
        if (labelAddAttrExtra) labelAddAttrExtra->setText(attrText(extra * scale) + unit);
    };
    switch (row->equipType) {
        // Type 1 stores a fraction shown as a percentage: base 0.1 with step 0.02 at level 3 gives
        // 10% base, 4% extra and 14% total. The other two types are shown unscaled. Each type
        // reads its own base column, while the step column is shared.
        case 1: attr("伤害提升", row->baseAttrNum3, 100, "%"); break;
        case 2: attr("威力增加", row->baseAttrNum, 1, ""); break;
        case 3: attr("生命值增加", row->baseAttrNum2, 1, ""); break;
        default: break;
    }
    // At level 1 the extra is 0, so the split into base and extra is hidden.
    if (groupAttrNumGroup) groupAttrNumGroup->setVisible(extra != 0);
    if (loaderPinLevel) loaderPinLevel->setUrl(row->pinLevelIcon);
    if (loaderName) loaderName->setUrl(row->nameIcon1);
    if (comItem) comItem->setGameInfo(ctx.id);
    if (labelCurLevel) labelCurLevel->setText("Lv：" + std::to_string(level) + "/" + std::to_string(row->maxLevel));
    setAmount(buttonSell, row->price);
    setAmount(buttonUpgrade, mgrEquip::upgradeCost(piece->equipId, level));

    // Reset on each refresh, so a video offer from an earlier fill() cannot send the next press to
    // a video by mistake.
    if (nodeAdIcon) nodeAdIcon->setVisible(false);
    engine::ui::Node* money = buttonUpgrade ? buttonUpgrade->getChild("moneyGroup") : nullptr;
    engine::ui::Node* ad = buttonUpgrade ? buttonUpgrade->getChild("adGroup") : nullptr;
    switch (mgrEquip::isCanUpgradeEquipLevelCost(ctx.id)) {
        case 3:
            // At the top level nothing can be bought, whatever the coins.
            if (buttonUpgrade) buttonUpgrade->setVisible(false);
            if (buttonUpgradeToMax) buttonUpgradeToMax->setVisible(false);
            break;
        // The upgrade can be had for a video. When none is active the icon stays hidden, and a
        // press goes down the coin path, where a refusal shows the failure message.
        case 2:
            if (mgrAdv::checkActive(advId)) {
                if (nodeAdIcon) nodeAdIcon->setVisible(true);
                if (money) money->setVisible(false);
                if (ad) ad->setY(18);
                // fill() runs again after each upgrade, but the offer is reported once per opened
                // panel.
                if (!bStatised) {
                    bStatised = true;
                    mgrAdv::statisVideoShow(advId);
                }
            }
            break;
        case 1:
            if (nodeAdIcon) nodeAdIcon->setVisible(false);
            if (money) money->setVisible(true);
            if (ad) ad->setY(6);
            break;
        default: break;
    }

    static const char* const kQuality[] = {"凡.", "良.", "精.", "稀."};
    // Relies on the four qualities of a family having consecutive ids, lowest first. Equipment 103
    // at pinLevel 3 gives base 101, so the lines read 101 to 104.
    int base = piece->equipId - row->pinLevel + 1;
    for (int q = 0; q < 4; ++q) {
        engine::ui::Text* label = descLabelList[q];
        if (!label) continue;
        const auto* r = db::get_challenge_equip_db(base + q);
        label->setText(std::string(kQuality[q]) + (r ? r->desc : ""));
        // q counts from 0 and pinLevel from 1. At pinLevel 3 only the fourth line takes the
        // HIGHER_QUALITY colour; the first three get their package colours back.
        label->setColor(q + 1 > row->pinLevel ? HIGHER_QUALITY : packageColours_[q]);
    }
    return true;
}

void PanelChallengeEquipDetail::upgraded(bool ok) {
    if (!ok) {
        mgrAlert::alertText("强化失败~");
        return;
    }
    fill();
    mgrAlert::alertText("强化成功！");
}

void PanelChallengeEquipDetail::on_click_buttonUpgrade() {
    engine::Log::info("---> on_click_buttonUpgrade");
    // fill() shows this icon only while a video is on offer. The level is then raised by the
    // ADV_SHOW_SUC handler, not here.
    if (nodeAdIcon && nodeAdIcon->visible()) {
        mgrAdv::dispatchAdv(advId);
        return;
    }
    upgraded(mgrEquip::tryUpgradeEquipLevel(ctx.id, false));
}

void PanelChallengeEquipDetail::on_click_buttonUpgradeToMax() {
    engine::Log::info("---> on_click_buttonUpgradeToMax");
    const EquipLevel* piece = bagPiece(ctx.id);
    const auto* row = piece ? db::get_challenge_equip_db(piece->equipId) : nullptr;
    if (!row) return;
    // Counted before the loop, because the upgrades change the piece's level. Level 4 of 10 allows
    // up to 6 tries; the first refusal ends the loop, and the levels gained so far stay.
    int missing = row->maxLevel - piece->level;
    for (int i = 0; i < missing; ++i)
        if (!mgrEquip::tryUpgradeEquipLevel(ctx.id, false)) break;
    fill();
}

void PanelChallengeEquipDetail::on_click_buttonEquip() {
    engine::Log::info("---> on_click_buttonEquip");
    // Looked up in the dictionary, which is keyed by the id as text, because equipToRole() is
    // given the stored EquipLevelPtr and not the plain pointer from bagPiece().
    const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(std::to_string(ctx.id));
    if (p && *p) mgrEquip::equipToRole((*p)->equipType, *p);
    close();
}

void PanelChallengeEquipDetail::on_click_buttonUnequip() {
    engine::Log::info("---> on_click_buttonUnequip");
    // The slot is cleared by equipment type, not by piece id. If the piece is no longer in the
    // bag, the panel just closes.
    if (const EquipLevel* piece = bagPiece(ctx.id)) mgrEquip::unequipFromRole(piece->equipType);
    close();
}

void PanelChallengeEquipDetail::on_click_buttonSell() {
    engine::Log::info("---> on_click_buttonSell");
    mgrEquip::sellEquip({ctx.id});
    mgrAlert::alertText("出售成功");
    // Closes without a refresh, since fill() would find no piece under this id once it is sold.
    close();
}

void PanelChallengeEquipDetail::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close();
}
