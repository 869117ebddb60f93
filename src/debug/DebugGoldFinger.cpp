/*
 * Makes a panel that follows the pointer while its button is held and opens the debug menu on a
 * short press. Touch begin records the grab point and time and starts a frame hook; touch end
 * removes the hook, and the click handler checks the elapsed time.
 */
#include "debug/DebugGoldFinger.h"

#include "debug/mgrDebug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Root.h"
#include "ui/base/ExportNode.h"

namespace {
float gameTime() { return static_cast<float>(engine::Engine::instance().clock().time()); }
}  // namespace

DebugGoldFinger::DebugGoldFinger() {
    bResetRootNode = false;
    bShowMask = false;
}

void DebugGoldFinger::getExportNodeNames() {
    using P = DebugGoldFinger;
    bindExports(*this, *this, "cc_", {exportButton(&P::buttonOpen, "buttonOpen", &P::on_click_buttonOpen)});
}

void DebugGoldFinger::onLoaded() {
    if (!buttonOpen) return;
    buttonOpen->onTouchBegin().add([this](engine::ui::Event& e) {
        e.captureTouch();
        glm::vec2 local = globalToLocal(e.position);
        offset = {local.x, local.y, 0};
        startClickTime = gameTime();
        // Drops a hook left from an earlier touch, since hookId_ can track only one.
        stopDrag();
        hookId_ = engine::ui::Root::instance().addFrameHook(this, [this] { updatePos(); });
    });
    buttonOpen->onTouchEnd().add([this](engine::ui::Event&) { stopDrag(); });
}

void DebugGoldFinger::updatePos() {
    // The pointer in the coordinates the panel is placed in (the screen's pixels scaled to the design).
    glm::vec2 p = engine::Input::pointerPosition();
    if (auto* parent = this->parent()) p = parent->globalToLocal(p);
    // Grabbed at local (10, 5) with the pointer at (110, 55), the panel goes to (100, 50).
    setXY(p.x - offset.x, p.y - offset.y);
}

void DebugGoldFinger::on_click_buttonOpen() {
    // Only time counts, not distance: a quick drag that ends in a click also opens the menu.
    if (gameTime() - startClickTime < kTapTime) mgrDebug::openDebugMenu();
}

void DebugGoldFinger::stopDrag() {
    if (hookId_) engine::ui::Root::instance().removeFrameHook(hookId_);
    hookId_ = 0;
}

void DebugGoldFinger::Dispose() {
    if (isDisposed()) return;
    stopDrag();  // a drag may be under way
    DebugBase::Dispose();
}
