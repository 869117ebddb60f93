/*
 * Offers one random piece for a video. onLoaded() draws the id, shows it and waits for the ad's
 * success message; the handler then adds the piece, takes one off item "50", starts the icon
 * flight and closes. The grant, the close button and a failed draw all leave through
 * closeWithCb(), whose done_ flag keeps the callback to one run and shuts out later ad results.
 */
#include "meta/challenge/PanelChallengeAdGotEquip.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCards.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/mgrEquip.h"
#include "ui/base/ExportNode.h"
#include "ui/base/UiTween.h"

namespace {
// Item whose amount drops by one with each piece granted here.
constexpr const char* GIFTS_LEFT = "50";
}

void CustomItemAdGotEquip::getExportNodeNames() {
    using C = CustomItemAdGotEquip;
    bindExports(*this, *this, "CC_",
                {exportField(&C::loaderIcon, "loaderIcon"), exportField(&C::labelLevel, "labelLevel"),
                 exportField(&C::graphSaoGuang, "graphSaoGuang"), exportField(&C::comSaoGuang, "comSaoGuang")});
    pinLevelState = getController("pinLevelState");
    typeState = getController("typeState");
    rareState = getController("rareState");
}

void CustomItemAdGotEquip::setGameInfo(int id) {
    equipId = id;
    fillPieceCell({loaderIcon, pinLevelState, rareState, typeState, labelLevel}, id, 1);
}

void PanelChallengeAdGotEquip::getExportNodeNames() {
    using P = PanelChallengeAdGotEquip;
    bindExports(*this, *this, "CC_",
                {exportField(&P::nodeLight, "nodeLight"), exportField(&P::comItem, "comItem"),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportField(&P::graphReferPos, "graphReferPos")});
}

void PanelChallengeAdGotEquip::onLoaded() {
    mgrAdv::statisVideoShow(advId);
    if (nodeLight) {
        nodeLight->setRotation(0);
        // One turn takes 6 seconds; the linear ease keeps the speed even where one turn meets the
        // next. Dispose() ends it.
        auto t = UiTween::rotationTo(nodeLight, 360, 6);
        t->setEase(engine::Ease::Linear);
        t->setLoops(-1);
    }
    const auto* cfg = db::get_challenge_ad_got_equip_config_db("1");
    equipId = cfg ? Tools::randomFromArr(cfg->equipIdArr) : 0;
    // The lookup tests a drawn id as well as the 0 left by a missing config row.
    if (!db::get_challenge_equip_db(equipId)) {
        // A draw that names no piece offers nothing.
        engine::Log::error("PanelChallengeAdGotEquip: no piece row " + std::to_string(equipId));
        // Closing through the callback lets the caller go on as after a normal close. No ad
        // handler is registered yet.
        closeWithCb();
        return;
    }
    if (comItem) comItem->setGameInfo(equipId);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // The message carries the ad's name, so results of other ads are passed over, as is one
        // that comes after closing.
        if (!u || u->advName != advId || done_) return;
        mgrEquip::addEquip(equipId, 1);
        if (mItem::Inst) mItem::Inst->subItem(GIFTS_LEFT, 1, -1);
        // Started before closing, since it reads the panel's position and graphReferPos.
        flyEquipIcons(equipId, ObjExtentions::GetGlobalPosition(this), graphReferPos, 1);
        closeWithCb();
    });
}

void PanelChallengeAdGotEquip::Dispose() {
    // The ad handler captures this and must not outlive the panel.
    KVEventDispatcher::RemoveEvent(this);
    if (nodeLight) engine::Tweens::kill(nodeLight);
    PanelBase::Dispose();
}

void PanelChallengeAdGotEquip::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    if (!done_) mgrAdv::dispatchAdv(advId);
}

void PanelChallengeAdGotEquip::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    closeWithCb();
}

void PanelChallengeAdGotEquip::closeWithCb() {
    if (done_) return;
    // Set before the callback runs, so a callback that leads back here returns at once.
    done_ = true;
    if (const auto* c = eventData<PanelChallengeAdGotEquipContext>(context))
        if (c->cb) c->cb();
    close();
}
