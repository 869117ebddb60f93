/*
 * Shows two sprites under one finger. A touch places both and fades them in, moves carry the
 * centre sprite alone, and the release fades both out. touchId links the three handlers.
 */
#include "ui/common/CustomJoyStick.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Event.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Image.h"
#include "ui/base/ExportNode.h"
#include "ui/base/UiTween.h"

namespace {
void fadeTo(engine::ui::Node* n, float a) {
    if (n) UiTween::alphaTo(n, a, 0.1f);
}
}  // namespace

void CustomJoyStick::getExportNodeNames() {
    bindExports(*this, *this, "cc_",
                {exportField(&CustomJoyStick::touchArea, "touchArea"),
                 exportField(&CustomJoyStick::spriteBg, "spriteBg"),
                 exportField(&CustomJoyStick::spriteCenter, "spriteCenter")});
}

void CustomJoyStick::onCreate() {
    if (spriteBg) spriteBg->setAlpha(0);
    if (spriteCenter) spriteCenter->setAlpha(0);
    if (touchArea) touchArea->setVisible(false);
    setOpaque(true);
    onTouchBegin().add([this](engine::ui::Event& e) {
        // A later finger takes over here; moves and the release of the earlier one are then
        // ignored.
        touchId = e.touchId;
        touchStart = globalToLocal(e.position);
        for (engine::ui::Node* n :
             {static_cast<engine::ui::Node*>(spriteBg), static_cast<engine::ui::Node*>(spriteCenter)}) {
            if (n) n->setXY(touchStart.x, touchStart.y);
            fadeTo(n, 1);
        }
        // Keeps move and end events coming when the finger leaves the component.
        e.captureTouch();
    });
    onTouchMove().add([this](engine::ui::Event& e) {
        if (e.touchId != touchId || !spriteCenter) return;
        glm::vec2 p = globalToLocal(e.position);
        // No limit on the distance: the centre follows the finger however far it goes from the
        // background.
        spriteCenter->setXY(p.x, p.y);
    });
    onTouchEnd().add([this](engine::ui::Event& e) {
        if (e.touchId != touchId) return;
        // Matches no finger until the next touch begins.
        touchId = -1;
        fadeTo(spriteBg, 0);
        fadeTo(spriteCenter, 0);
    });
}
