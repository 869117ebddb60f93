/*
 * Decides when a share button appears, what it shares and when it goes away. The conditions in
 * shows and share must stay in step, or a visible button could do nothing when tapped.
 */
#include "ui/common/ShareButton.h"

#include "engine/ui/Node.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrSdk.h"
#include "ui/common/mgrVideoRecorder.h"

namespace ShareButton {

bool shows(int switchIndex) {
    // A switch other than 1 hides the button even when a video is ready.
    return db::rixa_db::listAt(db::rixa_db::share_btn_switchs, switchIndex, 0) == 1 &&
           (mgrVideoRecorder::canShareVideoRecord() || db::rixa_db::isShareEnabled);
}

void share() {
    if (mgrVideoRecorder::canShareVideoRecord())
        mgrSdk::shareVideo("", "");
    else if (db::rixa_db::isShareEnabled)
        mgrSdk::share("none");
}

void hideWhenShared(IEventListener* owner, engine::ui::Node* button) {
    // Held weakly because the owner's registration can outlive the button.
    engine::WeakRef<engine::ui::Node> ref(button);
    auto hide = [ref](const std::any&) {
        if (engine::ui::Node* b = ref.get()) b->setVisible(false);
    };
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_SHARE_SUC, owner, hide);
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_VIDEO_SHARE_SUC, owner, hide);
}

}  // namespace ShareButton
