/*
 * Makes sure whoever opened an offer is called back once, on closing or on disposal.
 */
#include "modes/normal/OfferPanel.h"

#include "engine/core/Log.h"
#include "framework/core/KVEventDispatcher.h"

void OfferPanel::runCallback() {
    // Emptied before the call, so a callback that closes or disposes of the panel finds nothing
    // left to run.
    Callback c = std::move(cb_);
    cb_ = nullptr;
    if (c) c();
}

void OfferPanel::doClose() {
    runCallback();
    close();
}

void OfferPanel::on_click_buttonNativeBannerGo() { engine::Log::info("---> on_click_buttonNativeBannerGo"); }

void OfferPanel::Dispose() {
    KVEventDispatcher::RemoveEvent(this);
    runCallback();
    PanelBase::Dispose();
}
