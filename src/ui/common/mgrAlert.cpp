/*
 * Gathers the game's short notices: toasts, dialogs, full-screen flashes, flying icons and a
 * punched text mark. Toasts leave as an event and dialogs go through the Director, while the
 * others mostly build a node, add it to a layer and let a tween or timer end it. Flying icons come
 * from a shared pool and return to it on landing. The text mark is a single icon that downTextIcon
 * points at; it is owned by the layer while on show and by parked while not.
 */
#include "ui/common/mgrAlert.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/services/ServiceHooks.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"
#include "ui/common/CustomScoreBar.h"
#include "ui/common/DialogContext.h"
#include "ui/common/GEffect.h"
#include "ui/common/IconAnim.h"
#include "ui/common/ItemInfo.h"
#include "ui/common/PanelAdDialog.h"
#include "ui/common/PanelAdDialogContext.h"
#include "ui/common/PanelDialog.h"
#include "ui/common/PanelItemGet.h"
#include "ui/common/ViewTipIcon.h"

namespace {

using engine::Tweens;

// The shared down-text icon while it is off screen.
std::unique_ptr<IconAnim> parked;

engine::TweenPtr alphaTween(engine::ui::Node* n, float from, float to, float d) {
    return UiTween::between(n, from, to, d, [](engine::ui::Node* node, float a) { node->setAlpha(a); });
}

// A point given in root coordinates, in the local space of a layer.
glm::vec2 rootToLayer(int layer, glm::vec2 p) {
    engine::ui::Component* l = Director::getLayer(layer);
    // Without the layer the point comes back unchanged.
    return l ? l->rootToLocal(p) : p;
}

// A pooled icon with the image url at scale 1 and alpha 1 on the UI_TOP layer.
IconAnim* flyingIcon(const std::string& url) {
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    // Tested before the pool is asked, so no icon is taken out for nothing.
    if (!layer) return nullptr;
    std::unique_ptr<IconAnim> owned = IconAnim::take(IconAnim::POOL_KEY);
    owned->setUrl(url);
    // A pooled icon can still carry the scale and alpha of its last flight.
    owned->setScale(1, 1);
    owned->setAlpha(1);
    return layer->add(std::move(owned));
}

}  // namespace

void mgrAlert::alertText(const std::string& text) {
    KVEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, text);
}

void mgrAlert::alertFmtText(const std::string& fmt, const std::vector<std::string>& obj) {
    std::string out = fmt;
    for (size_t i = 0; i < obj.size(); ++i) {
        std::string key = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted text, so a value that contains its own key cannot
        // loop forever. A later key inside an earlier value is still replaced: "{0}" with the
        // values "{1}" and "x" ends as "x".
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + obj[i].size())) {
            out.replace(at, key.size(), obj[i]);
        }
    }
    alertText(out);
}

void mgrAlert::alertNoEnough(const std::string& itemId) {
    const db::item_db* row = db::get_item_db(itemId);
    if (!row) {
        engine::Log::warn("mgrAlert.alertNoEnough: no item_db row " + itemId);
        return;
    }
    alertFmtText("{0}不足!", {row->name});
}

void mgrAlert::alertDialog(const std::string& desc, Action onYes, Action onNo, bool bOnlyShowYes) {
    DialogContext ctx;
    ctx.desc = desc;
    ctx.onYes = std::move(onYes);
    ctx.onNo = std::move(onNo);
    ctx.bOnlyShowYes = bOnlyShowYes;
    Director::openPanel<PanelDialog>(std::any(std::move(ctx)));
}

void mgrAlert::alertAdDialog(const std::string& desc, const std::string& advName, Action onYes, Action onNo) {
    Director::openPanel<PanelAdDialog>(
        std::any(PanelAdDialogContext{desc, advName, std::move(onYes), std::move(onNo)}));
}

void mgrAlert::alertItemTipIcon(const std::string& itemId, int amount, glm::vec2 gPos) {
    // The zero point stands for no position given, so the root's very corner cannot be asked for.
    if (gPos == glm::vec2(0, 0)) gPos = ToolsUI::stageCenter();
    auto view = std::make_unique<ViewTipIcon>();
    bool ok = false;
    // ok is read right after this call, so the callback has to run before create returns.
    view->create([&ok](bool suc) { ok = suc; });
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::TOP);
    if (!ok || !layer) return;
    ViewTipIcon* v = layer->add(std::move(view));
    glm::vec2 p = layer->rootToLocal(gPos);
    v->setXY(p.x, p.y);
    // Comes after create, which binds the label and the icon loader that this fills.
    v->fillData(itemId, amount);
}

void mgrAlert::alertSuit(const std::string& suitId) {
    Director::openPanel<PanelItemGet>(std::any(ItemInfo{suitId, 0, ""}));
}

// Fades a full-screen cover in, calls atFull while it hides everything beneath, holds, fades out
// and disposes the cover. Without the TOP layer nothing is shown and atFull is not called.
void mgrAlert::flash(float inTime, float holdTime, float outTime, bool black, Action atFull) {
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::TOP);
    if (!layer) return;
    auto& root = engine::ui::Root::instance();
    auto g = std::make_unique<engine::ui::Graph>();
    g->setSize(root.width(), root.height());
    engine::ui::Color c = black ? engine::ui::Color{0, 0, 0, 1} : engine::ui::Color{1, 1, 1, 1};
    g->drawRect(black ? 1.0f : 0.0f, c, c);
    g->setAlpha(0);
    engine::ui::Graph* graph = layer->add(std::move(g));
    // The layer owns the cover and may free it before the sequence ends.
    engine::WeakRef<engine::ui::Graph> ref(graph);
    auto seq = Tweens::sequence();
    seq->append(alphaTween(graph, 0, 1, inTime));
    if (atFull) seq->appendCallback(atFull);
    if (holdTime > 0) seq->appendInterval(holdTime);
    seq->append(alphaTween(graph, 1, 0, outTime));
    seq->appendCallback([ref] {
        if (ref) ref->dispose();
    });
}

void mgrAlert::playBlackFlash(float time, Action startDelayCallback) {
    // A time of 1 gives 1.6 s in all, with the callback at 0.3 s, when the screen is fully black.
    flash(0.3f, time, 0.3f, true, std::move(startDelayCallback));
}

void mgrAlert::playPhotoFlash() { flash(0.08f, 0, 0.5f, false, nullptr); }

void mgrAlert::alertUiEffect(const std::string& url, glm::vec3 pos, float) {
    // The 3D effect is shown over the UI by the renderer's effect pass; it plays for 1 s.
    GEffect::create(url, [pos](GEffect& e) {
        if (auto* h = e.holder.get()) h->setPosition(pos);
        e.play(1.0f);
    });
}

// The caller picks only the place; the number itself is random and stands for no real score.
void mgrAlert::alertNumber(glm::vec3 screenPos) {
    std::unique_ptr<CustomScoreBar> bar = CustomScoreBar::take();
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::TOP);
    if (!bar || !layer) return;
    CustomScoreBar* b = layer->add(std::move(bar));
    b->play(screenPos.x, screenPos.y,
            static_cast<float>(engine::Engine::instance().random().rangeInt(1000, 9999)));
}

void mgrAlert::burstOutAndJumpTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to,
                                 float scale, Action callback) {
    IconAnim* icon = flyingIcon(url);
    if (!icon) return;
    // Callers give root coordinates, but the icon moves in the space of its layer.
    glm::vec2 f = rootToLayer(PANEL_LAYER::UI_TOP, glm::vec2(from));
    glm::vec2 t = rootToLayer(PANEL_LAYER::UI_TOP, glm::vec2(to));
    engine::WeakRef<IconAnim> ref(icon);
    // The icon goes back to the pool before the callback runs, so a flight started from the
    // callback may get the same icon.
    icon->burstOutAndJumpTo(time, f, t, scale, [ref, callback] {
        IconAnim::detachAndPool(ref.get(), IconAnim::POOL_KEY);
        if (callback) callback();
    });
}

void mgrAlert::bezierTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to, float scale,
                        Action callback) {
    IconAnim* icon = flyingIcon(url);
    if (!icon) return;
    glm::vec2 f = rootToLayer(PANEL_LAYER::UI_TOP, glm::vec2(from));
    glm::vec2 t = rootToLayer(PANEL_LAYER::UI_TOP, glm::vec2(to));
    engine::WeakRef<IconAnim> ref(icon);
    icon->bezierTo(time, glm::vec3(f, 0), glm::vec3(t, 0), 0.5f, [ref, callback] {
        IconAnim::detachAndPool(ref.get(), IconAnim::POOL_KEY);
        if (callback) callback();
    });
    // bezierTo is not given the scale, so a separate tween of the same length applies it during
    // the flight.
    UiTween::scaleTo(icon, glm::vec2(scale), time)->setEase(engine::Ease::OutQuad);
}

void mgrAlert::alertCoinToCurrency(float time, engine::ui::Node* obj, int count) {
    if (!obj) return;
    // The node's own origin, in root coordinates, becomes the starting point.
    alertCoinToCurrency(time, obj->localToRoot(glm::vec2(0, 0)), count);
}

void mgrAlert::alertCoinToCurrency(float time, glm::vec2 from, int count) {
    const db::item_db* row = db::get_item_db("2");
    if (!row || row->icon.empty()) return;
    // All icons start in the same call with the same end points; a count of zero or less sends
    // none.
    for (int i = 0; i < count; ++i) {
        burstOutAndJumpTo(row->icon, time, glm::vec3(from, 0), glm::vec3(currencyWorldPos, 0), 0.5f);
    }
}

void mgrAlert::alertDownText(int textIdx) {
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    if (!layer) return;
    if (downTextIcon && downTextIcon->isAlive()) {
        // Repeats on the icon already there. The running punch is killed and its half-way scale
        // undone, and the old timer is stopped: after a second call at 1.0 s it would take the
        // icon away 0.3 s later.
        Tweens::kill(downTextIcon);
        downTextIcon->setScale(1, 1);
        if (downTextIconTimer) downTextIconTimer->stop();
        downTextIconTimer.reset();
    } else {
        // parked owns the new icon until the layer takes it below.
        parked = IconAnim::take(IconAnim::POOL_KEY);
        downTextIcon = parked.get();
        glm::vec2 p = ToolsUI::getOffsetCenter(0, -200);
        downTextIcon->setXY(p.x, p.y);
        downTextIcon->setScale(1, 1);
        downTextIcon->setAlpha(1);
    }
    downTextIcon->setUrl("ui://main/mark_0" + std::to_string(textIdx));
    // Holds for a new icon only, as an icon still on the layer leaves parked empty.
    if (parked) layer->add(std::move(parked));
    engine::WeakRef<IconAnim> ref(downTextIcon);
    // The offset is added to a scale of 1, so the icon settles at its natural size after 1 s,
    // before the timer removes it at 1.3 s.
    Tweens::punch(1.0f, glm::vec3(0.5f, -0.4f, 0), 5, 1.0f, [ref](const glm::vec3& off) {
        if (ref) ref->setScale(1 + off.x, 1 + off.y);
    })->setTarget(downTextIcon);
    downTextIconTimer = Timer::callLater(1.3f, [] {
        downTextIconTimer.reset();
        if (downTextIcon && downTextIcon->isAlive() && downTextIcon->parent()) {
            // Ownership passes from the layer back to parked, so the icon is kept rather than
            // freed and downTextIcon stays valid.
            std::unique_ptr<engine::ui::Node> n = downTextIcon->parent()->removeChild(downTextIcon);
            parked.reset(static_cast<IconAnim*>(n.release()));
        }
    });
}

void mgrAlert::installServiceHooks() {
    ServiceHooks::alertText = [](const std::string& t) { alertText(t); };
    // The hook has one callback with a bool, the dialog has two actions: yes passes true and no
    // passes false.
    ServiceHooks::alertDialog = [](const std::string& desc, std::function<void(bool)> cb) {
        alertDialog(
            desc,
            [cb] {
                if (cb) cb(true);
            },
            [cb] {
                if (cb) cb(false);
            });
    };
}

void mgrAlert::reset() {
    // Cleared first, because it may point at the icon that parked frees next. The timer is stopped
    // so it cannot fire after the reset.
    downTextIcon = nullptr;
    parked.reset();
    if (downTextIconTimer) downTextIconTimer->stop();
    downTextIconTimer.reset();
}
