/*
 * Shows one native advertisement in the game's own layout and keeps it in step with two events.
 * Opening fills the panel from the context; a later NATIVE_ADV_LOADED with the same advName
 * refills it, and ADV_CLICK_SUC with that name closes it shortly after. Both fill methods go
 * through state, which turns a repeated fill into a no-op and also decides whether a tap is
 * reported.
 */
#include "ui/common/PanelLocalInterstitial.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrAdv.h"
#include "ui/base/ExportNode.h"

PanelLocalInterstitial::PanelLocalInterstitial() {
    panelLayer = PANEL_LAYER::FUNCTION;
    panelStyle = PANEL_STYLE::SPECIAL;
    bOpenAndCloseAnim = true;
}

void PanelLocalInterstitial::getExportNodeNames() {
    using P = PanelLocalInterstitial;
    bindExports(
        *this, *this, "cc_",
        {exportField(&P::advTitle, "advTitle"), exportField(&P::advDesc, "advDesc"),
         exportField(&P::advIcon, "advIcon"), exportButton(&P::buttonFull, "buttonFull", &P::on_click_area),
         exportButton(&P::buttonPanel, "buttonPanel", &P::on_click_area),
         exportButton(&P::buttonPanelSmall, "buttonPanelSmall", &P::on_click_area),
         exportButton(&P::btnClick, "btnClick", &P::on_click_area),
         exportButton(&P::button_close, "button_close", &P::on_click_button_close)});
}

// The result points into d, so it is good only while the event data lives; the callers here use it
// at once. One non-empty field is enough: a title with an empty url still counts as content.
const SdkStruct::NativeData* PanelLocalInterstitial::contentOf(const NativeAdvLoadedData& d) {
    const auto& n = d.nativeData;
    return n.url.empty() && n.title.empty() && n.desc.empty() ? nullptr : &n;
}

void PanelLocalInterstitial::onLoaded() {
    engine::Log::info("打开原生插屏广告...");
    const NativeAdvLoadedData* d = eventData<NativeAdvLoadedData>(context);
    if (d) {
        userData = d->userData;
        advName = d->userData.advName;
    }
    // Without context data advName stays empty, and the null passed here puts the panel in its
    // empty layout.
    fillIcon(d ? contentOf(*d) : nullptr);
    KVEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, this, [this](const std::any& e) {
        const NativeAdvLoadedData* n = eventData<NativeAdvLoadedData>(e);
        // An event for another advName must not replace this panel's content or its userData.
        if (!n || n->userData.advName != advName) return;
        userData = n->userData;
        loadFromData(contentOf(*n));
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLICK_SUC, this, [this](const std::any& e) {
        const AdvUserData* u = eventData<AdvUserData>(e);
        if (!u || u->advName != advName) return;
        // Bound to the panel, so a close in between leaves nothing to close twice.
        Timer::callLater(
            0.05f, [this](Timer&) { close(false); }, this);
    });
}

// fillIcon returns early in state Fill, so a new advertisement would be ignored if fillEmpty did
// not first move the state to Empty.
void PanelLocalInterstitial::loadFromData(const SdkStruct::NativeData* nativeData) {
    setVisible(true);
    fillEmpty();
    fillIcon(nativeData);
}

// Runs once per panel, so a change of native_insert_mode after the first fill has no effect here.
// Mode 4 shows buttonPanelSmall and hides buttonFull, mode 3 does the reverse, and mode 1 hides
// both; btnClick stays as the layout has it.
void PanelLocalInterstitial::initClickType() {
    if (bInited) return;
    bInited = true;
    int mode = db::rixa_db::native_insert_mode;
    if (buttonPanelSmall) buttonPanelSmall->setVisible(mode == 2 || mode == 4);
    if (buttonFull) buttonFull->setVisible(mode == 3);
    if (buttonPanel) buttonPanel->setVisible(false);
}

void PanelLocalInterstitial::fillIcon(const SdkStruct::NativeData* nativeData) {
    initClickType();
    if (state == PanelState::Fill || isDisposed()) return;
    if (!nativeData) {
        engine::Log::info("插屏PanelNativeAdv nativeData is nil");
        fillEmpty();
        return;
    }
    if (advIcon) {
        advIcon->setVisible(true);
        advIcon->setUrl(nativeData->url);
    }
    if (advTitle) advTitle->setText(nativeData->title);
    if (advDesc) advDesc->setText(nativeData->desc);
    state = PanelState::Fill;
    engine::Log::info("PanelNativeAdv fill native icon");
}

void PanelLocalInterstitial::fillEmpty() {
    initClickType();
    if (state == PanelState::Empty || isDisposed()) return;
    if (advIcon) advIcon->setVisible(false);
    if (advTitle) advTitle->setText("");
    if (advDesc) advDesc->setText("");
    state = PanelState::Empty;
    engine::Log::info("PanelNativeAdv fill native empty");
}

// An empty panel reports nothing, even if one of its click areas is tapped.
void PanelLocalInterstitial::reportClick() {
    if (state == PanelState::Fill) mgrAdv::onNativeAdvClick(advName, &userData);
}

// The flag is set before the base call, so a second close, such as the delayed one after the
// player's own, returns at once.
void PanelLocalInterstitial::close(bool imm) {
    if (closed_) return;
    closed_ = true;
    PanelBase::close(imm);
}
