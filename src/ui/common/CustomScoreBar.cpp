/*
 * Plays a pop-up score and recycles its node. take() gives a bar from the pool or a new one; the
 * caller owns it and adds it to a parent before play(). When the sequence ends, the bar leaves its
 * parent and returns to the pool, ready for the next take().
 */
#include "ui/common/CustomScoreBar.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Package.h"
#include "engine/ui/Text.h"
#include "framework/core/Pool.h"
#include "ui/base/ExportNode.h"
#include "ui/base/UiTween.h"

namespace {
// The pool stores shared objects, so this wraps the uniquely owned bar; take() moves the bar out
// and leaves the slot empty.
struct ScoreSlot {
    std::unique_ptr<CustomScoreBar> bar;
};
}  // namespace

void CustomScoreBar::getExportNodeNames() {
    bindExports(*this, *this, "cc_", {exportField(&CustomScoreBar::score, "score")});
}

void CustomScoreBar::onCreate() {
    engine::WeakRef<CustomScoreBar> self(this);
    tween = engine::Tweens::sequence();
    tween->pause();
    // The sequence stays with the pooled bar and is restarted by each play().
    tween->setAutoKill(false);
    auto grow = UiTween::scaleTo(this, {1, 1}, 0.2f);
    grow->setEase(engine::Ease::OutBack);
    tween->append(grow);
    // Timeline: grow 0 to 0.2 s, stand still to 0.4 s, move towards y 0 until 0.7 s, then the
    // callback. x is rewritten from startX on each step.
    tween->insert(0.4f, engine::Tweens::to<float>([self] { return self ? self->y() : 0.0f; },
                                                  [self](const float& y) {
                                                      if (self) self->setXY(self->startX, y);
                                                  },
                                                  0.0f, 0.3f));
    tween->appendCallback([self] {
        if (self) self->onTweenComplate();
    });
    tween->setTarget(this);
}

void CustomScoreBar::play(float x, float y, float v) {
    // A refused call changes neither the running bar nor scoreCount, which goes up once per start
    // and down once per finish.
    if (isPlaying) {
        engine::Log::warn("number is playing");
        return;
    }
    startX = x;
    startY = y;
    if (tween) tween->pause();
    setXY(x, y);
    setScale(0, 0);
    setAlpha(1);
    isPlaying = true;
    if (tween) tween->restart();
    if (score) score->setText("+" + engine::str(v));
    ++scoreCount;
}

void CustomScoreBar::onTweenComplate() {
    isPlaying = false;
    --scoreCount;
    if (auto* p = parent()) {
        // removeChild() hands back ownership of this very object, so the static_cast below holds.
        // Without a parent the bar is not pooled.
        std::unique_ptr<engine::ui::Node> n = p->removeChild(this);
        auto slot = std::make_shared<ScoreSlot>();
        slot->bar.reset(static_cast<CustomScoreBar*>(n.release()));
        Pool::Inst().putByKey(POOL_KEY, slot);
    }
}

std::unique_ptr<CustomScoreBar> CustomScoreBar::take() {
    if (auto slot = Pool::Inst().getByKey<ScoreSlot>(POOL_KEY, false); slot && slot->bar)
        return std::move(slot->bar);
    std::unique_ptr<engine::ui::Node> n = engine::ui::Package::createObject("main", "CustomScoreBar");
    // If the item is missing or not built as this class, n frees whatever was made and the caller
    // gets null.
    if (auto* bar = dynamic_cast<CustomScoreBar*>(n.get())) {
        n.release();
        return std::unique_ptr<CustomScoreBar>(bar);
    }
    return nullptr;
}
