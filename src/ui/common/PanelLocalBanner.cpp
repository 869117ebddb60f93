/*
 * Shows a native ad as a banner and lets the ad services drive it through function hooks. The
 * panel opens with its content hidden; a loaded event stores advName and userData and fills the
 * nodes, and later clicks and closing use those stored values. Closing takes one of two paths, and
 * closed_ is shared by both so that only the first has an effect. installServiceHooks connects the
 * service layer to whichever banner the Director currently finds, and must run before those hooks
 * are used.
 */
#include "ui/common/PanelLocalBanner.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/Timer.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrAdv.h"
#include "ui/base/ExportNode.h"
#include "ui/common/PanelLocalInterstitial.h"

PanelLocalBanner::PanelLocalBanner() {
    panelLayer = PANEL_LAYER::FUNCTION;
    panelStyle = PANEL_STYLE::SPECIAL;
    bShowMask = false;
}

void PanelLocalBanner::getExportNodeNames() {
    using P = PanelLocalBanner;
    bindExports(*this, *this, "cc_",
                {exportButton(&P::buttonFull, "buttonFull", &P::on_click_buttonFull),
                 exportField(&P::advTitle, "advTitle"), exportField(&P::advDesc, "advDesc"),
                 exportField(&P::advIcon, "advIcon"),
                 exportButton(&P::buttonPanel, "buttonPanel", &P::on_click_buttonPanel),
                 exportButton(&P::button_close, "button_close", &P::on_click_button_close)});
    bindExports(*this, *this, "CC_",
                {exportField(&P::comBanner, "comBanner"),
                 exportButton(&P::btnClick, "btnClick", &P::on_click_btnClick)});
}

void PanelLocalBanner::onWeight() {
    PanelBase::onWeight();
    // Repeated after the base layout pass to put the banner at the bottom again.
    if (comBanner) ObjExtentions::WidgetBottom(comBanner);
}

void PanelLocalBanner::onLoaded() {
    engine::Log::info("打开原生banner...");
    if (buttonFull) buttonFull->setVisible(false);
    fillEmpty();
    KVEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, this, [this](const std::any& e) {
        const NativeAdvLoadedData* d = eventData<NativeAdvLoadedData>(e);
        if (!d) return;
        advName = d->userData.advName;
        // Kept as a member because click reports pass its address after this event has ended.
        userData = d->userData;
        fillIcon(PanelLocalInterstitial::contentOf(*d));
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLICK_SUC, this, [this](const std::any& e) {
        const AdvUserData* u = eventData<AdvUserData>(e);
        // Click events for other ads are ignored; advName is the name from the last loaded event.
        if (!u || u->advName != advName) return;
        // The short delay moves the closing out of the handler, so the panel is not closed while
        // the click event is still being delivered.
        Timer::callLater(
            0.01f, [this](Timer&) { close(false); }, this);
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLOSE_NATIVE_BANNER, this,
                                     [this](const std::any&) { closePanelOnly(); });
}

void PanelLocalBanner::fillIcon(const SdkStruct::NativeData* nativeData) {
    // An event can arrive without usable content; the panel then stays open but hides its nodes.
    if (!nativeData) {
        engine::Log::info("PanelNativeBanner nativeData is nil");
        fillEmpty();
        return;
    }
    if (resNode) resNode->setVisible(true);
    if (advIcon) advIcon->setUrl(nativeData->url);
    if (advTitle) advTitle->setText(nativeData->title);
    if (advDesc) advDesc->setText(nativeData->desc);
    engine::Log::info("PanelNativeBanner fill native icon");
}

void PanelLocalBanner::fillEmpty() {
    // Only the layout node is hidden: the panel stays open, and advName and userData keep their
    // last values.
    if (resNode) resNode->setVisible(false);
    engine::Log::info("PanelNativeBanner fill native empty");
}

void PanelLocalBanner::reportClick() {
    // A click counts only while content is showing, so an empty banner reports nothing.
    if (resNode && resNode->visible()) mgrAdv::onNativeAdvClick(advName, &userData);
}

void PanelLocalBanner::on_click_buttonFull() { engine::Log::info("---> on_click_buttonFull"); }

// Closes the panel and also tells mgrAdv to close the ad. bManualClose is passed only to
// closeNativeAdv; the base class gets false in either case.
void PanelLocalBanner::close(bool bManualClose) {
    if (closed_) return;
    closed_ = true;
    // Copied first, since the name is still needed after the base close, when this panel may be on
    // its way out.
    std::string name = advName;
    PanelBase::close(false);
    mgrAdv::closeAdv(name);
    mgrAdv::closeNativeAdv(name, bManualClose);
}

// Answers ADV_CLOSE_NATIVE_BANNER: unlike close(), it leaves out closeAdv and reports the closing
// as not manual.
void PanelLocalBanner::closePanelOnly() {
    if (closed_) return;
    closed_ = true;
    std::string name = advName;
    PanelBase::close(false);
    mgrAdv::closeNativeAdv(name, false);
}

void PanelLocalBanner::installServiceHooks() {
    // Looked up on each call instead of being stored, so the hooks hold no pointer to a banner
    // that has closed.
    auto find = [] { return Director::findPanel<PanelLocalBanner>(); };
    ServiceHooks::hasBanner = [find] { return find() != nullptr; };
    ServiceHooks::isBannerShown = [find] {
        PanelLocalBanner* b = find();
        // A banner that is open but still empty makes hasBanner true and this false.
        return b && b->visible() && b->resNode && b->resNode->visible();
    };
    ServiceHooks::showBanner = [find] {
        // The banner shown again stays empty until its new content arrives ("NATIVE_ADV_LOADED").
        if (PanelLocalBanner* b = find()) {
            b->setVisible(true);
        } else {
            Director::openPanel<PanelLocalBanner>();
        }
    };
    ServiceHooks::hideBanner = [find] {
        PanelLocalBanner* b = find();
        if (!b) return;
        b->setVisible(false);
        // The emptying may wait until the panel has loaded, and the panel can be gone by then,
        // hence the weak reference.
        engine::WeakRef<PanelLocalBanner> ref(b);
        b->callIfLoaded([ref] {
            if (ref) ref->fillEmpty();
        });
    };
    ServiceHooks::whenBannerLoaded = [find](std::function<void()> action) {
        // With no banner open the action is dropped, so callers cannot count on it running.
        if (PanelLocalBanner* b = find()) b->callIfLoaded(std::move(action));
    };
    ServiceHooks::clickBanner = [find](const std::string& advId) {
        // The id comes from the caller, while the user data is what the banner last stored.
        if (PanelLocalBanner* b = find()) mgrAdv::onNativeAdvClick(advId, &b->userData);
    };
    ServiceHooks::openInterstitial = [](const NativeAdvLoadedData& d) {
        // The data is copied into the any, so the opened panel does not depend on the caller's
        // reference.
        Director::openPanelWithSingleton<PanelLocalInterstitial>(std::any(d));
    };
}
