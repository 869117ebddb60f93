/*
 * Presents a recorded video and passes the share request to the SDK. Opening takes shared
 * ownership of the preview picture, stops the recording and waits for SDK_VIDEO_SHARE_SUC, which
 * closes the panel. The share and play buttons make the same SDK call.
 */
#include "ui/common/PanelShare.h"

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/common/CustomMaskLoader.h"
#include "ui/common/mgrVideoRecorder.h"

PanelShare::PanelShare() { bOpenAndCloseAnim = true; }

void PanelShare::getExportNodeNames() {
    using P = PanelShare;
    bindExports(*this, *this, "cc_",
                {exportButton(&P::btn_share, "btn_share", &P::on_click_btn_share),
                 exportField(&P::maskLoader, "maskLoader"),
                 exportScale(&P::button_play, "button_play", &P::on_click_button_play),
                 exportScale(&P::button_close, "button_close", &P::on_click_button_close)});
}

void PanelShare::onLoaded() {
    if (resNode) {
        if (auto* time = resNode->getController("time")) time->setSelectedIndex(1);
    }
    // The pointer form of any_cast gives null for an empty or differently typed context instead of
    // throwing, so the panel also opens without a picture.
    if (auto* tex = std::any_cast<std::shared_ptr<engine::ui::UITexture>>(&context); tex && *tex) {
        texture2d = *tex;
        if (maskLoader) maskLoader->setTexture(texture2d);
    }
    mgrVideoRecorder::stopRecordGameVideo();
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_VIDEO_SHARE_SUC, this,
                                     [this](const std::any&) { close(false); });
}

void PanelShare::on_click_btn_share() { mgrSdk::shareVideo("", ""); }

void PanelShare::on_click_button_play() { mgrSdk::shareVideo("", ""); }

void PanelShare::Dispose() {
    // The loader lets go of the picture too, so it is freed here and not with the layout.
    if (maskLoader && texture2d) maskLoader->setTexture(nullptr);
    PanelBase::Dispose();
    // context holds its own reference to the texture, so both it and texture2d must be reset
    // before the picture can be freed.
    context.reset();
    texture2d.reset();
}
