/*
 * Shows a list of challenge rewards and pays it out, once or doubled by a video. A list reaches
 * the dialog either unpaid, through its context, or already paid by openGranted, and ctx.granted
 * tells the two apart. Both the take button and the video's success event end in receive, which
 * pays what is still owed, plays the fly effects and closes the dialog. The granted_ flag is what
 * keeps those two paths from paying twice.
 */
#include "meta/challenge/PanelChallengeGotItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Graph.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCounters.h"
#include "modes/shared/Saturate.h"
#include "ui/base/ExportNode.h"

namespace {
constexpr int TYPE_COIN = 1;
constexpr int TYPE_EQUIP = 2;
}  // namespace

void CustomChallengeGotItem::getExportNodeNames() {
    using C = CustomChallengeGotItem;
    bindExports(*this, *this, "CC_",
                {exportField(&C::loaderBg, "loaderBg"), exportField(&C::loaderIcon, "loaderIcon"),
                 exportField(&C::labelAmount, "labelAmount"), exportField(&C::comSaoGuang, "comSaoGuang")});
    rareState = getController("rareState");
}

// Fills the cell from one reward. Pieces take their icons and rarity state from the equip table
// and show no amount; coins use fixed icons and state 0. A piece whose id has no row leaves the
// cell as it was.
void CustomChallengeGotItem::setGameInfo(const challengeGotItem& entry) {
    if (entry.type == TYPE_EQUIP) {
        const auto* row = db::get_challenge_equip_db(entry.id);
        if (!row) return;
        if (loaderBg) loaderBg->setUrl(row->pinBgIcon);
        if (loaderIcon) loaderIcon->setUrl(row->itemIcon);
        if (labelAmount) labelAmount->setText("");
        if (rareState) rareState->setSelectedIndex(row->rareType);
    } else if (entry.type == TYPE_COIN) {
        if (loaderIcon) loaderIcon->setUrl("ui://base/coinPrize");
        if (loaderBg) loaderBg->setUrl("ui://challengeEquipIcon/art12");
        if (labelAmount) labelAmount->setText(std::to_string(entry.amount));
        if (rareState) rareState->setSelectedIndex(0);
    }
}

void CustomGotItem::getExportNodeNames() {
    using C = CustomGotItem;
    bindExports(*this, *this, "CC_",
                {exportField(&C::loaderBg, "loaderBg"), exportField(&C::loaderIcon, "loaderIcon"),
                 exportField(&C::labelAmount, "labelAmount")});
}

void PanelChallengeGotItem::getExportNodeNames() {
    using P = PanelChallengeGotItem;
    bindExports(*this, *this, "CC_",
                {exportField(&P::listReward, "listReward"), exportField(&P::comItemCoin, "comItemCoin"),
                 exportButton(&P::buttonOk, "buttonOk", &P::on_click_buttonOk),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportField(&P::graphReferPos, "graphReferPos")});
}

// Copies the context before the list is filled, because the renderer and the item count both read
// ctx. Without a context ctx keeps its defaults, so the list is empty and taking it grants
// nothing.
void PanelChallengeGotItem::onLoaded() {
    if (const auto* c = eventData<PanelChallengeGotItemContext>(context))
        ctx = *c;
    else
        engine::Log::error("PanelChallengeGotItem: opened without its context");
    if (listReward) {
        listReward->itemRenderer = [this](int i, engine::ui::Node* item) {
            auto* cell = dynamic_cast<CustomChallengeGotItem*>(item);
            if (cell && i >= 0 && i < static_cast<int>(ctx.rewardList.size())) cell->setGameInfo(ctx.rewardList[i]);
        };
        listReward->setNumItems(static_cast<int>(ctx.rewardList.size()));
    }
    bool ad = mgrAdv::checkActive(advId);
    if (buttonAd) buttonAd->setVisible(ad);
    if (ad) mgrAdv::statisVideoShow(advId);
    // Other screens listen for the same video event, so the name is compared with advId before the
    // doubled reward is paid.
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (u && u->advName == advId) receive(true);
    });
}

void PanelChallengeGotItem::Dispose() {
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

void PanelChallengeGotItem::on_click_buttonOk() {
    engine::Log::info("---> on_click_buttonOk");
    // Checked before the statistic is sent, so a second press while the dialog closes is not
    // counted.
    if (granted_) return;
    GameStatistics::statisCommonEvent("67005", "0", "0");
    receive(false);
}

void PanelChallengeGotItem::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    if (granted_) return;
    mgrAdv::dispatchAdv(advId);
}

// A piece is added once per round and its amount is not read, while coins are added in a single
// call as amount times rounds. With times at 0 no piece is added and the coin amount comes to 0.
void PanelChallengeGotItem::grant(const std::vector<challengeGotItem>& list, int times) {
    for (const auto& e : list) {
        if (e.type == TYPE_EQUIP) {
            for (int i = 0; i < times; ++i) mgrEquip::addEquip(e.id, 1);
        } else if (e.type == TYPE_COIN && mItem::Inst) {
            // The product is formed in 64 bits and then clamped, so a large amount cannot wrap
            // around in int.
            mItem::Inst->addItem(mgrEquip::COIN_ITEM, Saturate::toInt(static_cast<int64_t>(e.amount) * times),
                                 -1);
        }
    }
}

void PanelChallengeGotItem::openGranted(std::vector<challengeGotItem> list, bool byWait) {
    // The list must be granted before it is moved into the context below, since the move hands its
    // contents over.
    grant(list, 1);
    PanelChallengeGotItemContext ctx{std::move(list), nullptr, true};
    if (byWait)
        Director::openPanelByWait<PanelChallengeGotItem>(std::move(ctx));
    else
        Director::openPanel<PanelChallengeGotItem>(std::move(ctx));
}

void PanelChallengeGotItem::receive(bool doubled) {
    // One grant per dialog: a late video success or a second press while it closes pays nothing.
    if (granted_) return;
    granted_ = true;
    glm::vec2 from = ObjExtentions::GetGlobalPosition(this);
    int times = doubled ? 2 : 1;
    // What the flow granted already is not granted again.
    int owed = ctx.granted ? times - 1 : times;
    int coinsBefore = mItem::Inst ? mItem::Inst->getItemAmount(mgrEquip::COIN_ITEM) : 0;
    grant(ctx.rewardList, owed);
    int coinsAfter = mItem::Inst ? mItem::Inst->getItemAmount(mgrEquip::COIN_ITEM) : 0;
    // The counter runs up over the whole reward shown, also the part granted when the dialog opened.
    int shown = 0;
    for (const auto& e : ctx.rewardList)
        if (e.type == TYPE_COIN) shown = Saturate::toInt(static_cast<int64_t>(shown) + e.amount);
    // Steps the counter back to the balance before the reward. Example: 100 coins, a reward of 30
    // granted on opening, then the video: before is 130, after is 160, shown is 30, so the counter
    // starts at 100 and runs up by 60 to 160.
    int old = ctx.granted ? Saturate::toInt(static_cast<int64_t>(coinsBefore) - static_cast<int64_t>(shown))
                          : coinsBefore;
    int run = old;
    for (const auto& e : ctx.rewardList) {
        if (e.type == TYPE_EQUIP) {
            flyEquipIcons(e.id, from, graphReferPos, times);
        } else if (e.type == TYPE_COIN) {
            int n = Saturate::toInt(static_cast<int64_t>(e.amount) * times);
            if (comItemCoin) {
                comItemCoin->setAmount(run);
                comItemCoin->showAddCoinEffect(
                    glm::vec3(from, 0), n,
                    std::min(coinsAfter, Saturate::toInt(static_cast<int64_t>(run) + n)));
            }
            // Carried forward so that a second coin entry starts counting where the first one
            // ended.
            run = Saturate::toInt(static_cast<int64_t>(run) + n);
        }
    }
    if (ctx.receiveCb) ctx.receiveCb();
    engine::WeakRef<PanelChallengeGotItem> self(this);
    // The delay leaves the fly effects time to show. The panel may be gone by then, hence the weak
    // reference.
    Timer::callLater(
        0.5f,
        [self] {
            if (auto* p = self.get()) p->close();
        },
        this);
}
