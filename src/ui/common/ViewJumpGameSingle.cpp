/*
 * Runs a one-game promotion icon from request to tap. onCreate listens for the result, hides the
 * view and sends the request; fillData then shows the icon, and a tap uses the first entry it
 * stored. The service hook creates the view inside a holder and centres it there.
 */
#include "ui/common/ViewJumpGameSingle.h"

#include "engine/ui/Loader.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"

void ViewJumpGameSingle::getExportNodeNames() {
    bindExports(*this, *this, "CC_", {exportField(&ViewJumpGameSingle::loaderIcon, "loaderIcon")});
}

void ViewJumpGameSingle::onCreate() {
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const std::any& e) {
        const SdkStruct::R_openJumpGame* r = eventData<SdkStruct::R_openJumpGame>(e);
        if (r && r->type == JUMP_TYPE) fillData(r->jumpInfo);
    });
    ToolsUI::registerTouch(this, [this](KVTouchEventContext& t) {
        // A tap does nothing until a list has been stored, which also guards datas[0].
        if (t.bClick && !datas.empty()) mgrSdk::jumpOtherGame(datas[0].index, JUMP_TYPE, "");
    });
    // Listening and hiding both come before the request: a reply delivered inside openJump would
    // otherwise be missed or hidden again.
    setVisible(false);
    mgrSdk::openJump(JUMP_TYPE, 0);
    if (!loaderIcon) return;
    // One round takes 2.6 s: 1 s of rest, 0.6 s of wobble and 1 s of rest, so 2 s pass between
    // wobbles.
    rotationTween = engine::Tweens::sequence();
    rotationTween->appendInterval(1.0f)
        .append(UiTween::rotationTo(loaderIcon, 5, 0.1f))
        .append(UiTween::rotationTo(loaderIcon, -5, 0.2f))
        .append(UiTween::rotationTo(loaderIcon, 5, 0.2f))
        .append(UiTween::rotationTo(loaderIcon, 0, 0.1f))
        .appendInterval(1.0f);
    rotationTween->setLoops(-1, engine::LoopType::Restart);
    rotationTween->setTarget(this);
}

void ViewJumpGameSingle::Dispose() {
    KVEventDispatcher::RemoveEvent(this);
    ViewBase::Dispose();
    // The sequence loops without end, so it has to be killed here.
    if (rotationTween) rotationTween->kill();
    rotationTween.reset();
}

// A later non-empty list replaces the earlier one; an empty one only hides the icon.
void ViewJumpGameSingle::fillData(const std::vector<SdkStruct::JumpInfoData>& list) {
    if (list.empty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    datas = list;
    if (loaderIcon) loaderIcon->setUrl(datas[0].url);
}

void ViewJumpGameSingle::installServiceHooks() {
    // Centring waits for creation to succeed: a view 60 wide in a box 100 wide gets x 20.
    ServiceHooks::addJumpView = [](engine::ui::Component* box) {
        if (!box) return;
        ViewJumpGameSingle* v = box->add(std::make_unique<ViewJumpGameSingle>());
        engine::WeakRef<ViewJumpGameSingle> ref(v);
        // The view is the box's child: while it lives, so does the box.
        v->create([ref, box](bool ok) {
            if (ok && ref) ref->setXY((box->width() - ref->width()) / 2, (box->height() - ref->height()) / 2);
        });
    };
}
