/*
 * Fills the daily shop panel and handles its purchases. fillShop and fillBox redraw one row each
 * from the state held by mgrChallengeShop, and the click handlers either settle in coins at once
 * or start a video. A video's reward comes later, in onVideo, when the success event brings back
 * the ad's name. fillShop also stores the piece ids, price and coin amount that later clicks pay
 * out or charge, so the row has to be refilled after its draw or marks change. Button titles serve
 * as state too: several click handlers compare them with the words the fills wrote.
 */
#include "meta/challenge/PanelChallengeShop.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

namespace {

// Without an item manager the balance reads as 0, so a positive price is refused before anything
// else happens.
int coins() { return mItem::Inst ? mItem::Inst->getItemAmount(mgrEquip::COIN_ITEM) : 0; }

void showChild(engine::ui::Button* b, const char* name, bool show) {
    if (b)
        if (auto* c = b->getChild(name)) c->setVisible(show);
}

// A missing button matches no title. on_click_buttonShop1 looks for the free title and so refuses,
// while the handlers that look for a sold title carry on to their next check.
bool titled(const engine::ui::Button* b, const char* title) { return b && b->title() == title; }

void tab(engine::ui::Button* b, bool selected) {
    showChild(b, "normal", !selected);
    showChild(b, "selected", selected);
}

}  // namespace

void PanelChallengeShop::getExportNodeNames() {
    using P = PanelChallengeShop;
    bindExports(
        *this, *this, "CC_",
        {exportField(&P::comItemCoin, "comItemCoin"),
         exportButton(&P::buttonShop1, "buttonShop1", &P::on_click_buttonShop1),
         exportButton(&P::buttonShop2, "buttonShop2", &P::on_click_buttonShop2),
         exportButton(&P::buttonAdShop3, "buttonAdShop3", &P::on_click_buttonAdShop3),
         exportButton(&P::buttonShopAdRefresh, "buttonShopAdRefresh", &P::on_click_buttonShopAdRefresh),
         exportButton(&P::buttonBox1, "buttonBox1", &P::on_click_buttonBox1),
         exportButton(&P::buttonAdBox2, "buttonAdBox2", &P::on_click_buttonAdBox2),
         exportButton(&P::buttonBoxAdRefresh, "buttonBoxAdRefresh", &P::on_click_buttonBoxAdRefresh),
         exportButton(&P::buttonRatioTip, "buttonRatioTip", &P::on_click_buttonRatioTip),
         exportField(&P::comBtmBtns, "comBtmBtns"),
         exportButton(&P::buttonMainEquip, "buttonMainEquip", &P::on_click_buttonMainEquip),
         exportButton(&P::buttonMainStage, "buttonMainStage", &P::on_click_buttonMainStage),
         exportButton(&P::buttonMainShop, "buttonMainShop", &P::on_click_buttonMainShop),
         exportField(&P::labelLeftShopRefreshTime, "labelLeftShopRefreshTime"),
         exportField(&P::labelLeftBoxRefreshTime, "labelLeftBoxRefreshTime"),
         exportField(&P::labelLeftShopRefreshTimeTip, "labelLeftShopRefreshTimeTip"),
         exportField(&P::labelLeftBoxRefreshTimeTip, "labelLeftBoxRefreshTimeTip"),
         exportField(&P::comSaoGuang, "comSaoGuang"), exportField(&P::comSaoGuang2, "comSaoGuang2"),
         exportField(&P::graphReferPos, "graphReferPos")});
    // Array index i belongs to node number i + 1: loaderIcon[0] is CC_loaderIcon1, the free coins.
    // The slot numbers passed to mgrChallengeShop also start at 1, so index and slot differ by one
    // throughout this class.
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        loaderBg[i] = getChildAs<engine::ui::Loader>("CC_loaderBg" + n);
        loaderIcon[i] = getChildAs<engine::ui::Loader>("CC_loaderIcon" + n);
        labelAmount[i] = getChildAs<engine::ui::Text>("CC_labelAmount" + n);
    }
}

void PanelChallengeShop::onLoaded() {
    tab(buttonMainEquip, false);
    tab(buttonMainStage, false);
    tab(buttonMainShop, true);
    fillBox();
    fillShop();
    // One success event serves several ads, so the handler passes on the name and onVideo picks
    // the reward.
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        if (const AdvUserData* u = eventData<AdvUserData>(d)) onVideo(u->advName);
    });
    // The countdown arrives as finished text in the event. The fills do not write these labels, so
    // they keep their old text until the next event.
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE, this, [this](const std::any& d) {
        if (const std::string* t = eventData<std::string>(d); t && labelLeftShopRefreshTime)
            labelLeftShopRefreshTime->setText(*t);
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_REFRESH_SHOP_BOX_LEFT_TIME_CHALLENGE, this,
                                     [this](const std::any& d) {
                                         if (const std::string* t = eventData<std::string>(d);
                                             t && labelLeftBoxRefreshTime)
                                             labelLeftBoxRefreshTime->setText(*t);
                                     });
    // onVideo's refresh branches call no fill themselves; the redraw of the row hangs on this
    // event and the box event below.
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE, this,
                                     [this](const std::any&) { fillShop(); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_REFRESH_SHOP_BOX_REWARD_CHALLENGE, this,
                                     [this](const std::any&) { fillBox(); });
    GameStatistics::statisCommonEvent("67007", "0", "0");
}

void PanelChallengeShop::onWeight() {
    if (comBtmBtns) ObjExtentions::WidgetBottom(comBtmBtns);
}

// Rereads marks and draws on each call, so calling it again is how a claim becomes visible. It
// must run after the received mark is set, or the button keeps its old title and accepts another
// click.
void PanelChallengeShop::fillShop() {
    bool refresh = mgrAdv::checkActive(advIdRefreshShop);
    if (buttonShopAdRefresh) buttonShopAdRefresh->setVisible(refresh);
    // Reported on each fill while the ad is active, not once per opening: a purchase that refills
    // the row reports it again.
    if (refresh) mgrAdv::statisVideoShow(advIdRefreshShop);

    const auto* stage = db::get_challenge_stage_db(mgrChallengeGame::curShowStageId);
    // The free coins depend on the stage in curShowStageId. If that stage has no row the slot
    // shows 0 and pays 0, because on_click_buttonShop1 uses this same field.
    shopCoinAmount = stage ? stage->shopCoinCount : 0;
    if (loaderIcon[0]) loaderIcon[0]->setUrl("ui://base/coinPrize");
    if (labelAmount[0]) labelAmount[0]->setText(std::to_string(shopCoinAmount));
    // on_click_buttonShop1 pays only while the title is exactly this free word, so the two texts
    // must change together.
    if (buttonShop1) buttonShop1->setTitle(mgrChallengeShop::getShopReceivedState(1) == 1 ? "已领" : "免费");

    // A slot whose draw gave no piece shows as sold out until the next refresh.
    auto piece = [this](int slot, int equipId) {
        // Here slot is the array index, so shop slot 2 is passed as 1. Without a row the icon,
        // background and amount are blanked, which keeps the previous piece from staying on
        // screen.
        const auto* row = db::get_challenge_equip_db(equipId);
        if (loaderBg[slot]) loaderBg[slot]->setUrl(row ? row->pinBgIcon : "");
        if (loaderIcon[slot]) loaderIcon[slot]->setUrl(row ? row->itemIcon : "");
        if (labelAmount[slot]) labelAmount[slot]->setText(row ? "Lv1" : "");
        // These controllers are numbered by array index, unlike the nodes: shop slot 2 uses
        // rareState1 but CC_loaderIcon2. Without a row the last selected page stays.
        if (auto* c = getController("rareState" + std::to_string(slot)); c && row) c->setSelectedIndex(row->rareType);
        return row;
    };
    equipId2 = mgrChallengeShop::getShopReward(2);
    const auto* row2 = piece(1, equipId2);
    shop2Price = row2 ? row2->shopPrice : 0;
    // No row counts as taken. The price is 0 in that case, so the sold title, backed by the row
    // check in on_click_buttonShop2, is what keeps the empty slot from going for nothing.
    bool taken2 = !row2 || mgrChallengeShop::getShopReceivedState(2) == 1;
    if (buttonShop2) buttonShop2->setTitle(taken2 ? "已购买" : std::to_string(shop2Price));
    showChild(buttonShop2, "coinIcon", !taken2);

    equipId3 = mgrChallengeShop::getShopReward(3);
    const auto* row3 = piece(2, equipId3);
    bool taken3 = !row3 || mgrChallengeShop::getShopReceivedState(3) == 1;
    if (buttonAdShop3) buttonAdShop3->setTitle(taken3 ? "已领取" : "免费领取");
    showChild(buttonAdShop3, "adIcon", !taken3);
    // Only a slot that still offers its video is reported as shown.
    if (!taken3) mgrAdv::statisVideoShow(advId);
}

// Unlike the shop row, nothing about the contents is stored here: the pieces are drawn by drawBox
// at the moment a box is opened.
void PanelChallengeShop::fillBox() {
    bool refresh = mgrAdv::checkActive(advIdRefreshBox);
    if (buttonBoxAdRefresh) buttonBoxAdRefresh->setVisible(refresh);
    if (refresh) mgrAdv::statisVideoShow(advIdRefreshBox);
    bool opened1 = mgrChallengeShop::getBoxReceivedState(1) == 1;
    if (buttonBox1) buttonBox1->setTitle(opened1 ? "已购买" : std::to_string(boxBuyCoinAmount));
    showChild(buttonBox1, "coinIcon", !opened1);
    bool opened2 = mgrChallengeShop::getBoxReceivedState(2) == 1;
    if (buttonAdBox2) buttonAdBox2->setTitle(opened2 ? "已开启" : "免费开启");
    showChild(buttonAdBox2, "adIcon", !opened2);
    if (!opened2) mgrAdv::statisVideoShow(advIdBox);
}

// Only builds the list and grants nothing; the callers set the mark and pass the list to
// openGranted.
std::vector<challengeGotItem> PanelChallengeShop::drawBox(int boxId) {
    std::vector<challengeGotItem> list;
    for (int i = 0; i < 3; ++i) {
        int e = mgrChallengeShop::calculateBoxDropEquip(boxId);
        // An id without a table row is logged and skipped, and the loop goes on. With two good
        // draws and one bad one the list has two entries, so callers must accept zero to three.
        if (db::get_challenge_equip_db(e))
            list.push_back({e, 2, 1});
        else
            engine::Log::error("box " + std::to_string(boxId) + ": a draw gave no piece (" + std::to_string(e) + ")");
    }
    return list;
}

void PanelChallengeShop::on_click_buttonShop1() {
    engine::Log::info("---> on_click_buttonShop1");
    if (!titled(buttonShop1, "免费")) {
        mgrAlert::alertText("请等待刷新后领取~");
        return;
    }
    GameStatistics::statisCommonEvent("67008", "0", "0");
    mgrChallengeShop::setShopReceivedState(1, 1);
    // Read before addItem, because the effect needs the old balance. With 500 coins and 200 free
    // ones, the display is set to 500 and the effect is given 700 as the new total.
    int a = coins();
    if (mItem::Inst) mItem::Inst->addItem(mgrEquip::COIN_ITEM, shopCoinAmount, -1);
    if (comItemCoin) {
        comItemCoin->setAmount(a);
        glm::vec2 from = loaderIcon[0] ? ObjExtentions::GetGlobalPosition(loaderIcon[0]) : glm::vec2(0);
        comItemCoin->showAddCoinEffect(glm::vec3(from, 0), shopCoinAmount, a + shopCoinAmount);
    }
    // Refilling swaps the free title for the claimed one, which is what turns away the next click.
    fillShop();
}

void PanelChallengeShop::on_click_buttonShop2() {
    engine::Log::info("---> on_click_buttonShop2");
    if (titled(buttonShop2, "已购买")) {
        mgrAlert::alertText("请等待刷新后购买");
        return;
    }
    // Checked before the purchase statistic, so a refused click is not counted. An id without a
    // row also stops here, before any coins are taken.
    if (coins() < shop2Price || !db::get_challenge_equip_db(equipId2)) {
        mgrAlert::alertText("灵魄不够了哦~");
        return;
    }
    GameStatistics::statisCommonEvent("67009", "0", "0");
    // The piece is handed over only after subItem succeeds. The balance check above merely answers
    // early, and this result decides.
    if (!mItem::Inst || !mItem::Inst->subItem(mgrEquip::COIN_ITEM, shop2Price, -1)) {
        mgrAlert::alertText("灵魄不够了哦~");
        return;
    }
    mgrEquip::addEquip(equipId2, 1);
    mgrChallengeShop::setShopReceivedState(2, 1);
    // fillShop reads equipId2 anew, so the bought id is copied first to make the animation show
    // the piece that was paid for.
    int bought = equipId2;
    fillShop();
    showAddEquipffect(bought, loaderIcon[1] ? ObjExtentions::GetGlobalPosition(loaderIcon[1]) : glm::vec2(0), 1);
}

// Only starts the video. The piece is added in onVideo once the success event arrives, so an
// unfinished video leaves the slot open.
void PanelChallengeShop::on_click_buttonAdShop3() {
    engine::Log::info("---> on_click_buttonAdShop3");
    if (!titled(buttonAdShop3, "已领取"))
        mgrAdv::dispatchAdv(advId);
    else
        mgrAlert::alertText("请刷新后在领取");
}

void PanelChallengeShop::on_click_buttonShopAdRefresh() {
    engine::Log::info("---> on_click_buttonShopAdRefresh");
    mgrAdv::dispatchAdv(advIdRefreshShop);
}

void PanelChallengeShop::on_click_buttonBox1() {
    engine::Log::info("---> on_click_buttonBox1");
    if (titled(buttonBox1, "已购买")) {
        mgrAlert::alertText("请等待刷新后购买");
        return;
    }
    if (coins() < boxBuyCoinAmount) {
        mgrAlert::alertText("灵魄不够了哦~");
        return;
    }
    // Drawn before charging, so an empty result can still cancel the sale. If subItem then fails,
    // the list is dropped without being granted.
    auto list = drawBox(1);
    // A box that draws nothing at all is not sold.
    if (list.empty()) return;
    GameStatistics::statisCommonEvent("67010", "0", "0");
    if (!mItem::Inst || !mItem::Inst->subItem(mgrEquip::COIN_ITEM, boxBuyCoinAmount, -1)) return;
    // Price, mark and pieces in one frame: no save holds the price paid without the pieces.
    mgrChallengeShop::setBoxReceivedState(1, 1);
    // The list is moved away here and must not be read afterwards.
    PanelChallengeGotItem::openGranted(std::move(list));
    fillBox();
}

void PanelChallengeShop::on_click_buttonAdBox2() {
    engine::Log::info("---> on_click_buttonAdBox2");
    if (!titled(buttonAdBox2, "已开启"))
        mgrAdv::dispatchAdv(advIdBox);
    else
        mgrAlert::alertText("请刷新后再开启");
}

void PanelChallengeShop::on_click_buttonBoxAdRefresh() {
    engine::Log::info("---> on_click_buttonBoxAdRefresh");
    mgrAdv::dispatchAdv(advIdRefreshBox);
}

void PanelChallengeShop::on_click_buttonRatioTip() {
    engine::Log::info("---> on_click_buttonRatioTip");
    Director::openPanel<PanelChallengeShopRatioTip>();
}

void PanelChallengeShop::on_click_buttonMainEquip() {
    engine::Log::info("---> on_click_buttonMainEquip");
    // openBag is set from outside; while it is empty this tab just closes the shop.
    if (openBag) openBag();
    close(false);
}

void PanelChallengeShop::on_click_buttonMainStage() {
    engine::Log::info("---> on_click_buttonMainStage");
    close(false);
}

// This tab is already the selected one, so a tap has nothing to switch.
void PanelChallengeShop::on_click_buttonMainShop() { engine::Log::info("---> on_click_buttonMainShop"); }

// Falls back to the origin when the reference node is missing, so callers need no null check.
glm::vec2 PanelChallengeShop::getIconGlobalPos() const {
    return graphReferPos ? ObjExtentions::GetGlobalPosition(graphReferPos) : glm::vec2(0);
}

void PanelChallengeShop::showAddEquipffect(int equipId, glm::vec2 from, int addNum) {
    flyEquipIcons(equipId, from, graphReferPos, addNum);
}

// Pays for a finished video according to the ad's name; a name that matches none of the four is
// ignored.
void PanelChallengeShop::onVideo(const std::string& name) {
    if (name == advId) {
        // Checked again because time passes between the click and the success event. A repeated
        // event finds the mark set below and adds no second piece.
        if (!db::get_challenge_equip_db(equipId3) || mgrChallengeShop::getShopReceivedState(3) == 1) return;
        mgrEquip::addEquip(equipId3, 1);
        mgrChallengeShop::setShopReceivedState(3, 1);
        // Copied for the same reason as in on_click_buttonShop2: the refill may replace equipId3.
        int got = equipId3;
        fillShop();
        showAddEquipffect(got, loaderIcon[2] ? ObjExtentions::GetGlobalPosition(loaderIcon[2]) : glm::vec2(0), 1);
    } else if (name == advIdRefreshShop) {
        mgrChallengeShop::forceRefreshShopReward();
    } else if (name == advIdBox) {
        if (mgrChallengeShop::getBoxReceivedState(2) == 1) return;
        auto list = drawBox(2);
        // Returning before the mark is set keeps the box openable, so another video can try the
        // draw again.
        if (list.empty()) return;
        mgrChallengeShop::setBoxReceivedState(2, 1);
        PanelChallengeGotItem::openGranted(std::move(list));
        fillBox();
    } else if (name == advIdRefreshBox) {
        mgrChallengeShop::forceRefreshBoxReward();
    }
}

void PanelChallengeShopRatioTip::getExportNodeNames() {
    using P = PanelChallengeShopRatioTip;
    bindExports(*this, *this, "CC_", {exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelChallengeShopRatioTip::on_click_buttonClose() { close(false); }
