#include "ui/base/PanelBase.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"

namespace {

using engine::Tweens;
using engine::ui::Node;

void tweenAlpha(Node* n, float to, float duration, float delay = 0) {
    engine::WeakRef<Node> ref(n);
    auto t = Tweens::to<float>([ref] { return ref ? ref->alpha() : 0.0f; },
                               [ref](const float& a) {
                                   if (ref) ref->setAlpha(a);
                               },
                               to, duration);
    t->setTarget(n);
    t->setDelay(delay);
}

void tweenScale(Node* n, glm::vec2 to, float duration, float delay, engine::Ease ease) {
    engine::WeakRef<Node> ref(n);
    auto t =
        Tweens::to<glm::vec2>([ref] { return ref ? glm::vec2(ref->scaleX(), ref->scaleY()) : glm::vec2(0); },
                              [ref](const glm::vec2& s) {
                                  if (ref) ref->setScale(s.x, s.y);
                              },
                              to, duration);
    t->setTarget(n);
    t->setDelay(delay);
    t->setEase(ease);
}

}  // namespace

PanelBase::PanelBase() = default;
PanelBase::~PanelBase() = default;

void PanelBase::create(SuccessCallback callback) {
    auto& root = engine::ui::Root::instance();
    setSize(root.width(), root.height());
    if (bShowMask && !panelMask) {
        auto mask = std::make_unique<engine::ui::Graph>();
        mask->setName("panelMask");
        mask->setSize(width(), height());
        mask->setPivot(0.5f, 0.5f);
        mask->drawRect(0, engine::ui::Color{0, 0, 0, 0}, engine::ui::Color{0, 0, 0, 1});
        mask->setAlpha(0);
        mask->setScale(1.2f, 1.2f);
        panelMask = static_cast<engine::ui::Graph*>(addChildAt(std::move(mask), 0));
        tweenAlpha(panelMask, panelMaskAlpha, 0.3f);
    }
    Director::addPanel(this);
    engine::WeakRef<PanelBase> self(this);
    ViewBase::create([self, callback](bool suc) {
        auto done = [callback, suc] {
            if (callback) callback(suc);
        };
        if (PanelBase* p = self.get()) {
            p->CustomDely(done);
        } else {
            done();
        }
    });
}

void PanelBase::onCreate() {
    if (bResetRootNode) {
        setPivot(0.5f, 0.5f, true);
        if (auto* p = parent()) setXY(p->width() / 2, p->height() / 2);
        for (Node* n : {static_cast<Node*>(resNode), static_cast<Node*>(panelMask)}) {
            if (!n) continue;
            n->setPivot(0.5f, 0.5f, true);
            n->setXY(width() / 2, height() / 2);
        }
    }
    adaptJumpOtherGame();
    adaptInsertAdv();
    if (resNode) resNode->setBatching(true);
    engine::WeakRef<PanelBase> self(this);
    onWeight();
    if (!self || isDisposed()) return;
    onLoaded();
    if (!self || isDisposed()) return;
    if (bOpenAndCloseAnim) {
        onPanelOpenAnim([self] {
            if (PanelBase* p = self.get()) p->onOpenComplete();
        });
    } else {
        onOpenComplete();
    }
}

void PanelBase::onPanelOpenAnim(EmptyCallback onComplete) {
    if (resNode) {
        resNode->setScale(0, 0);
        resNode->setAlpha(0);
        tweenScale(resNode, {1, 1}, 0.4f, 0.05f, engine::Ease::OutBack);
        tweenAlpha(resNode, 1, 0.35f, 0.05f);
    }
    Timer::callLater(kOpenAnimTime, std::move(onComplete), this);
}

void PanelBase::onPanelCloseAnim(EmptyCallback onComplete) {
    if (resNode) {
        tweenScale(resNode, {0, 0}, kCloseAnimTime, 0, engine::Ease::Unset);
        tweenAlpha(resNode, 0, kCloseAnimTime);
    }
    Timer::callLater(kCloseAnimTime, std::move(onComplete), this);
}

void PanelBase::onFocus(bool focus) {
    isFocus = focus;
    adaptBannerAdv();
    adaptStatisDuration();
}

void PanelBase::close(bool imm) {
    if (closing_ || closed_) return;
    if (imm || !bOpenAndCloseAnim) return _close();
    closing_ = true;
    if (panelMask) tweenAlpha(panelMask, 0, 0.15f);
    engine::WeakRef<PanelBase> self(this);
    onPanelCloseAnim([self] {
        if (PanelBase* p = self.get()) p->_close();
    });
}

void PanelBase::_close() {
    if (closed_) return;
    closed_ = true;
    closing_ = false;
    // Also before its layout loaded: the panel below gets focus and visibility back.
    if (!isDisposed()) Director::closePanel(this);
    KVEventDispatcher::DispatchEventImm(BASE_MSG::UI_PANEL_CLOSED, static_cast<PanelBase*>(this));
}

void PanelBase::setTop() {
    ViewBase::setTop();
    Director::setPanelToTop(this);
}

void PanelBase::setBottom() {
    ViewBase::setBottom();
    Director::setPanelToBottom(this);
}

void PanelBase::removeAllEffects() {
    for (auto& [url, list] : effs) {
        for (auto& e : list) {
            if (auto* obj = e.eff.get()) obj->destroy();
        }
        list.clear();
    }
    effs.clear();
}

void PanelBase::Dispose() {
    if (isDisposed()) return;
    ViewBase::Dispose();
    removeAllEffects();
}
