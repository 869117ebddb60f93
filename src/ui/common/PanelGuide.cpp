/*
 * Places a pointing overlay around a node of another screen and keeps it there while that node
 * moves. onLoaded copies the context into ctx, sets up the tip and the hand's sequence, and then
 * registers a frame hook that calls refresh(). Each refresh measures the target again and derives
 * the hole, the hand and the four blockers from that one rectangle. The target is held by weak
 * reference, so it may disappear while the overlay is still open.
 */
#include "ui/common/PanelGuide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "framework/core/IEventHander.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"
#include "ui/common/mgrGuide.h"

PanelGuide::PanelGuide() {
    bShowMask = false;
    panelLayer = PANEL_LAYER::UI_TOP;
}

void PanelGuide::Dispose() {
    // The hook's callback touches this panel's nodes, so it goes before the base class is
    // disposed; 0 means that no hook is registered.
    if (frameHook_) engine::ui::Root::instance().removeFrameHook(frameHook_);
    frameHook_ = 0;
    PanelBase::Dispose();
    // The hand's sequence loops without end, so it would not finish by itself and has to be killed
    // here.
    if (tween) tween->kill();
    tween.reset();
}

void PanelGuide::getExportNodeNames() {
    using P = PanelGuide;
    bindExports(*this, *this, "CC_",
                {exportField(&P::touchTop, "touchTop"), exportField(&P::touchBottom, "touchBottom"),
                 exportField(&P::touchLeft, "touchLeft"), exportField(&P::touchRight, "touchRight"),
                 exportField(&P::comGuideTip, "comGuideTip"), exportField(&P::labelContent, "labelContent"),
                 exportField(&P::graphMask, "graphMask"), exportField(&P::graphClick, "graphClick"),
                 exportField(&P::graphShow, "graphShow"), exportField(&P::graphHand, "graphHand")});
}

void PanelGuide::onLoaded() {
    const PanelGuideContext* c = eventData<PanelGuideContext>(context);
    if (!c) {
        engine::Log::warn("PanelGuide: opened without a PanelGuideContext");
        return;
    }
    // The helpers below all read ctx and return early while it is unset, so it has to be filled
    // first.
    ctx = *c;
    tryShowTip();
    tryShowGuideHand();
    refresh();
    if (resNode) {
        ToolsUI::registerTouch(resNode, [](KVTouchEventContext& t) {
            if (t.bClick) mgrGuide::sendGuideMsg("clickGuideMask");
        });
    }
    frameHook_ = engine::ui::Root::instance().addFrameHook(this, [this] {
        if (ctx) refresh();
    });
}

void PanelGuide::tryShowTip() {
    if (!comGuideTip || !ctx) return;
    comGuideTip->setScale(0, 0);
    UiTween::scaleTo(comGuideTip, {1, 1}, 0.3f)->setEase(engine::Ease::OutBack);
    bool hasTip = !ctx->content.empty();
    if (hasTip && labelContent) labelContent->setText(ctx->content);
    // The bubble is hidden when the step has no text.
    comGuideTip->setVisible(hasTip);
    float w = resNode ? resNode->width() : width();
    float h = resNode ? resNode->height() : height();
    // widget holds fractions of the layout size, and a component of 0 or less means the middle.
    // With a height of 1000, y = 0.25 gives 250 and y = 0 gives 500.
    comGuideTip->setXY((ctx->widget.x > 0 ? ctx->widget.x : 0.5f) * w,
                       (ctx->widget.y > 0 ? ctx->widget.y : 0.5f) * h);
}

// Maps two opposite corners through root space, which lets a node from a different branch of the
// tree be measured in the overlay's own coordinates. n must not be null.
glm::vec4 PanelGuide::rectInLayout(engine::ui::Node* n) const {
    engine::ui::Node* space =
        resNode ? static_cast<engine::ui::Node*>(resNode) : const_cast<PanelGuide*>(this);
    glm::vec2 a = space->rootToLocal(n->localToRoot({0, 0}));
    glm::vec2 b = space->rootToLocal(n->localToRoot({n->width(), n->height()}));
    // A mirrored node can swap the corners, so they are sorted: (300, 200) and (200, 260) become
    // 200, 200, 300, 260.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void PanelGuide::tryShowGuideHand() {
    if (!ctx || !graphHand) return;
    engine::ui::Node* target = ctx->target.get();
    // The sequence exists only for drag steps; a missing target, a target without width or an
    // empty drag list leaves tween null.
    if (!target || target->width() <= 0 || ctx->dragTargets.empty()) return;
    auto centre = [this](engine::ui::Node* n) {
        glm::vec4 r = rectInLayout(n);
        return glm::vec2((r.x + r.z) / 2, (r.y + r.w) / 2);
    };
    tween = engine::Tweens::sequence();
    // Each live drag target adds a move of duration 1.0 and the main target adds the last one, so
    // two live drag targets make a loop of 3.0. Expired references are skipped.
    for (auto& d : ctx->dragTargets) {
        if (d) tween->append(UiTween::xyTo(graphHand, centre(d.get()), 1.0f));
    }
    tween->append(UiTween::xyTo(graphHand, centre(target), 1.0f));
    tween->setLoops(-1, engine::LoopType::Restart);
    tween->setTarget(this);
}

void PanelGuide::refresh() {
    if (!ctx) return;
    if (graphMask) graphMask->setVisible(ctx->maskType != nomask_click && ctx->maskType != nomask_noclick);
    engine::ui::Node* target = ctx->target.get();
    // With the target gone the dimming is taken away whatever maskType says; the other nodes stay
    // where the last refresh put them.
    if (!target || target->isDisposed()) {
        if (graphMask) graphMask->setVisible(false);
        return;
    }
    // A target scaled to almost nothing, as during a pop-in, has no useful rectangle, so the last
    // placement is kept until it grows.
    if (std::fabs(target->scaleX()) <= 0.01f || std::fabs(target->scaleY()) <= 0.01f) return;
    glm::vec4 hole = rectInLayout(target);
    // The hole grows to enclose every live drag target: 100, 100, 200, 150 joined with 300, 400,
    // 360, 460 gives 100, 100, 360, 460, so w = 260 and h = 360.
    for (auto& d : ctx->dragTargets) {
        engine::ui::Node* n = d.get();
        if (!n) continue;
        glm::vec4 r = rectInLayout(n);
        hole = {std::min(hole.x, r.x), std::min(hole.y, r.y), std::max(hole.z, r.z), std::max(hole.w, r.w)};
    }
    float w = hole.z - hole.x, h = hole.w - hole.y;
    glm::vec2 c{(hole.x + hole.z) / 2, (hole.y + hole.w) / 2};
    for (engine::ui::Graph* g : {graphClick, graphShow}) {
        if (!g) continue;
        g->setSize(w, h);
        // When the pivot is the anchor, XY places the pivot and takes the hole's centre; otherwise
        // XY is the top-left corner.
        if (g->pivotAsAnchor())
            g->setXY(c.x, c.y);
        else
            g->setXY(hole.x, hole.y);
    }
    if (graphHand) {
        float hx = hole.x + w * 2 / 3, hy = hole.y + h * 2 / 3;
        graphHand->setXY(hx, hy);
        // The hand is mirrored near the right edge. For a hole from 600 to 720 on a root 750 wide,
        // hx is 680, which is above 750 - 120 = 630, so it flips.
        graphHand->setScaleX(hx > engine::ui::Root::instance().width() - w ? -1.0f : 1.0f);
    }
    float lw = resNode ? resNode->width() : width();
    float lh = resNode ? resNode->height() : height();
    // Only positions are set here, each blocker on its own edge of the hole, so their sizes and
    // anchors must come from the layout.
    if (touchTop) touchTop->setXY(lw / 2, hole.y);
    if (touchBottom) touchBottom->setXY(lw / 2, hole.w);
    if (touchLeft) touchLeft->setXY(hole.x, lh / 2);
    if (touchRight) touchRight->setXY(hole.z, lh / 2);
}

void PanelGuide::on_click_graphMask() { engine::Log::info("---> on_click_graphMask"); }
void PanelGuide::on_click_graphClick() { engine::Log::info("---> on_click_graphClick"); }
void PanelGuide::on_click_graphShow() { engine::Log::info("---> on_click_graphShow"); }
void PanelGuide::on_click_graphHand() { engine::Log::info("---> on_click_graphHand"); }
