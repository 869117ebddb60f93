/*
 * Runs a tapping game: each tap raises a bar and is remembered for iMinTime seconds, while a frame
 * hook lowers the bar and forgets old taps. judgeOver ends the game when enough taps are still
 * remembered; addProgress then fixes the reward and opens PanelGotItem, whose callback sends
 * EGG_REWARD and closes this panel. bStart is true while the game runs, and bOver blocks further
 * taps once it is won.
 */
#include "ui/common/PanelEgg.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Root.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "ui/common/PanelGotItem.h"
#include "ui/base/ExportNode.h"
#include "ui/base/PANEL_LAYER.h"
#include "ui/base/UiTween.h"
#include "ui/common/IconAnim.h"
#include "ui/common/PanelEggMsgData.h"

namespace {

using engine::Ease;
using engine::Tweens;

engine::TweenPtr rotateTo(engine::ui::Node* n, float to, float duration, Ease ease) {
    auto t = UiTween::rotationTo(n, to, duration);
    t->setEase(ease);
    return t;
}

// apply is a plain function pointer, so the lambdas passed in cannot capture; the node comes in as
// an argument.
engine::TweenPtr floatTween(engine::ui::Node* n, float from, float to, float duration, Ease ease,
                            void (*apply)(engine::ui::Node*, float)) {
    auto t = UiTween::between(n, from, to, duration, apply);
    t->setEase(ease);
    return t;
}

int roll(int lo, int hi) { return engine::Engine::instance().random().rangeInt(lo, hi); }

}  // namespace

PanelEgg::PanelEgg() { bOpenAndCloseAnim = true; }

void PanelEgg::getExportNodeNames() {
    bindExports(*this, *this, "CC_",
                {exportField(&PanelEgg::nodeEgg, "nodeEgg"), exportField(&PanelEgg::nodeHammer, "nodeHammer"),
                 exportField(&PanelEgg::progressBarClick, "progressBarClick"),
                 exportButton(&PanelEgg::buttonEgg, "buttonEgg", &PanelEgg::on_click_buttonEgg),
                 exportButton(&PanelEgg::buttonClose, "buttonClose", &PanelEgg::on_click_buttonClose)});
}

void PanelEgg::onLoaded() {
    init();
    frameHook_ = engine::ui::Root::instance().addFrameHook(
        this, [this] { update(static_cast<float>(engine::Engine::instance().clock().deltaTime())); });
}

void PanelEgg::init() {
    bStart = false;
    bOver = false;
    iMinTime = db::rixa_db::listAt(db::rixa_db::egg_dialog, 2, 3);
    iMaxCount = db::rixa_db::listAt(db::rixa_db::egg_dialog, 3, 10);
    aClickTime.clear();
    setProgress(0);
    if (buttonEgg) ObjExtentions::WidgetBottom(buttonEgg);
}

void PanelEgg::update(float dt) {
    if (!bStart) return;
    // Backwards, so erasing an entry doesn't shift those still to be visited; i-- > 0 stops at 0
    // without wrapping the unsigned index.
    for (size_t i = aClickTime.size(); i-- > 0;) {
        aClickTime[i] -= dt;
        if (aClickTime[i] <= 0) aClickTime.erase(aClickTime.begin() + static_cast<long>(i));
    }
    // The bar loses 10 a second against 8 gained per tap, so fewer than 1.25 taps a second make no
    // headway.
    if (progress_ > 0 && !bOver) setProgress(progress_ - 10.0 * dt);
}

void PanelEgg::on_click_buttonEgg() {
    if (bOver) return;
    if (!bStart) {
        bStart = true;
        // From the first tap on, the panel closes through the reward, not by this button.
        if (buttonClose) buttonClose->setVisible(false);
    }
    // A quick second tap would otherwise leave two sequences turning the same node. The angles are
    // absolute, so a cut-off swing doesn't add up.
    if (seqHammer) seqHammer->kill();
    seqHammer = nullptr;
    if (nodeHammer) {
        seqHammer = Tweens::sequence();
        seqHammer->append(rotateTo(nodeHammer, -30, 0.1f, Ease::InBack));
        seqHammer->append(rotateTo(nodeHammer, 0, 0.1f, Ease::OutBack));
        seqHammer->setTarget(nodeHammer);
    }
    if (seqEgg) seqEgg->kill();
    seqEgg = nullptr;
    if (nodeEgg) {
        seqEgg = Tweens::sequence();
        for (float a : {-30.0f, 0.0f, 30.0f, 0.0f}) seqEgg->append(rotateTo(nodeEgg, a, 0.1f, Ease::OutQuad));
        seqEgg->setTarget(nodeEgg);
    }
    // Recorded before addProgress, so this tap counts in judgeOver.
    aClickTime.push_back(static_cast<float>(iMinTime));
    addProgress();
    createMoneyEffect(roll(3, 5));
}

void PanelEgg::addProgress() {
    setProgress(std::min(100.0, progress_ + 8));
    if (!judgeOver()) return;
    bOver = true;
    if (buttonEgg) buttonEgg->setVisible(false);
    if (progressBarClick) progressBarClick->setVisible(false);
    int amount = rewardAmount ? rewardAmount() : 0;
    engine::WeakRef<PanelEgg> self(this);
    // The panel may be gone when this runs: the reward is still sent, with position (0, 0).
    auto cb = [self, amount] {
        PanelEgg* p = self.get();
        PanelEggMsgData data{amount, p ? ObjExtentions::GetGlobalPosition(p->nodeEgg) : glm::vec2(0)};
        KVEventDispatcher::DispatchEventImm(MSG::EGG_REWARD, data);
        if (p) p->close(true);
    };
    Director::openPanelByWait<PanelGotItem>(PanelGotItemContext{"2", amount, cb});
}

// Draws a new threshold per tap and clears bStart on success, which stops the decay. With
// iMaxCount 10, ten live taps win whatever the bar says; eight live taps give 0.8 and also need
// the bar at the threshold, so 90 wins against 87 but not against 95.
bool PanelEgg::judgeOver() {
    int threshold = roll(85, 99);
    // No taps needed at all: the first one smashes the egg.
    float ratio =
        iMaxCount > 0 ? static_cast<float>(aClickTime.size()) / static_cast<float>(iMaxCount) : 1.0f;
    if (ratio >= 1 || (progress_ >= threshold && ratio >= 0.75f)) {
        bStart = false;
        return true;
    }
    return false;
}

void PanelEgg::createMoneyEffect(int count) {
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    if (!layer || !nodeEgg) return;
    // The coins hang on the top layer, not on this panel, so the egg's position is converted to
    // that layer's coordinates.
    glm::vec2 p = layer->rootToLocal(ObjExtentions::GetGlobalPosition(nodeEgg));
    const db::item_db* coin = db::get_item_db("2");
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<IconAnim> owned = IconAnim::take(IconAnim::POOL_KEY);
        if (coin) owned->setUrl(coin->icon);
        owned->setScale(0, 0);
        owned->setAlpha(0);
        owned->setXY(p.x, p.y);
        IconAnim* icon = layer->add(std::move(owned));
        int s = roll(0, 1) == 0 ? -1 : 1;
        int b = roll(1, 299), c = roll(100, 299), d = roll(7, 9);
        // Rise and fall times grow with the height c: 200 gives u 0.4 and v 0.75. With d 8 the
        // fade-out lasts 0.6 of those 0.75 s, so the coin is invisible before its fall ends.
        float u = 0.002f * static_cast<float>(c), v = 0.0015f * static_cast<float>(c + 300);
        auto seq = Tweens::sequence();
        seq->insert(0, floatTween(icon, 0, 1, 0.2f, Ease::OutQuad,
                                  [](engine::ui::Node* n, float k) { n->setScale(k, k); }));
        auto fade = Tweens::sequence();
        fade->append(floatTween(icon, 0, 1, 0.2f, Ease::OutQuad,
                                [](engine::ui::Node* n, float a) { n->setAlpha(a); }));
        // Holds full alpha until the rise ends; max guards against u coming out just under 0.2
        // when c is 100.
        fade->appendInterval(std::max(0.0f, u - 0.2f));
        fade->append(floatTween(icon, 1, 0, v * static_cast<float>(d) * 0.1f, Ease::OutQuad,
                                [](engine::ui::Node* n, float a) { n->setAlpha(a); }));
        seq->insert(0, fade);
        seq->insert(0, floatTween(icon, p.x, p.x + static_cast<float>(s * b), u + v, Ease::OutQuad,
                                  [](engine::ui::Node* n, float x) { n->setX(x); }));
        auto fall = Tweens::sequence();
        fall->append(floatTween(icon, p.y, p.y - static_cast<float>(c), u, Ease::OutQuad,
                                [](engine::ui::Node* n, float y) { n->setY(y); }));
        fall->append(floatTween(icon, p.y - static_cast<float>(c), 800, v, Ease::InQuad,
                                [](engine::ui::Node* n, float y) { n->setY(y); }));
        seq->insert(0, fall);
        engine::WeakRef<IconAnim> ref(icon);
        // Runs when the longest part, u + v, is over; detachAndPool ignores the null of an icon
        // that is gone.
        seq->appendCallback([ref] { IconAnim::detachAndPool(ref.get(), IconAnim::POOL_KEY); });
    }
}

void PanelEgg::on_click_buttonClose() { close(true); }

void PanelEgg::setProgress(double v) {
    // The stored value may dip just below 0 after a decay step; only the bar is clamped.
    progress_ = v;
    if (progressBarClick) progressBarClick->setValue(std::max(0.0, v));
}

void PanelEgg::Dispose() {
    PanelBase::Dispose();
    // The hook captures this, so it must not outlive the panel; 0 marks it as removed.
    if (frameHook_) engine::ui::Root::instance().removeFrameHook(frameHook_);
    frameHook_ = 0;
    if (seqHammer) seqHammer->kill();
    if (seqEgg) seqEgg->kill();
    seqHammer = seqEgg = nullptr;
}
