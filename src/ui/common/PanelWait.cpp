/*
 * Shows the loading marks and closes the panel once two things have happened: the fade-in has
 * finished and the matching load has ended. Each event sets its own flag and then calls
 * tryCloseLoadingPanel, so whichever comes second starts the fade-out.
 */
#include "ui/common/PanelWait.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Image.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "ui/base/UiTween.h"

namespace {
void fade(engine::ui::Node* n, float from, float to, float duration) {
    if (!n) return;
    n->setAlpha(from);
    UiTween::alphaTo(n, to, duration);
}
}  // namespace

PanelWait::PanelWait() {
    panelLayer = PANEL_LAYER::TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    bShowMask = false;
    bOpenAndCloseAnim = false;
}

void PanelWait::getExportNodeNames() {
    graphLoading = getChildAs<engine::ui::Graph>("CC_graphLoading");
    imageLoading = getChildAs<engine::ui::Image>("CC_imageLoading");
}

// Delays the callback by 0.3 s, the same time the fade-in takes.
void PanelWait::CustomDely(EmptyCallback callback) { Timer::callLater(0.3f, std::move(callback), this); }

void PanelWait::onLoaded() {
    KVEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this,
                                     [this](const std::any& e) { onMsgLoadEnd(e); });
    playInAnimation([this] { tryCloseLoadingPanel(); });
}

void PanelWait::playInAnimation(EmptyCallback callback) {
    fade(graphLoading, 0, 1, 0.3f);
    fade(imageLoading, 0, 1, 0.3f);
    Timer::callLater(
        0.3f,
        [this, callback] {
            bAnimPlayEnd = true;
            if (callback) callback();
        },
        this);
}

void PanelWait::onMsgLoadEnd(const std::any& e) {
    const int* mine = eventData<int>(context);
    const int* theirs = eventData<int>(e);
    // Both the panel's context and the event must hold an int, and the two must be equal;
    // otherwise the event is ignored.
    if (!mine || !theirs || *mine != *theirs) return;
    bSceneLoadEnded = true;
    tryCloseLoadingPanel();
}

bool PanelWait::tryCloseLoadingPanel() {
    if (!bSceneLoadEnded || !bAnimPlayEnd) return false;
    // Starts from the present alpha so the mark does not jump. The null test is needed here
    // because the argument is evaluated before fade makes its own check.
    fade(graphLoading, graphLoading ? graphLoading->alpha() : 0, 0, 0.3f);
    fade(imageLoading, imageLoading ? imageLoading->alpha() : 0, 0, 0.3f);
    // Waits out the 0.3 s fade before closing.
    Timer::callLater(
        0.3f, [this] { close(false); }, this);
    return true;
}

void PanelWait::Dispose() {
    PanelBase::Dispose();
    KVEventDispatcher::RemoveEvent(this);
}
