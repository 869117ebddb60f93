/*
 * Moves single icons between a keyed pool and a parent component, and builds the tween sequences
 * that fly them. Ownership passes from the pool to the taker, from there to the parent the icon is
 * added to, and back through detachAndPool. The flights own nothing, so the icon has to stay with
 * its parent until the finish callback.
 */
#include "ui/common/IconAnim.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/Pool.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"

namespace {

using engine::Tweens;

// The pool holds icons while they are off stage.
struct IconSlot {
    // The pool deals in shared pointers, so this wrapper carries the single owner in and out.
    std::unique_ptr<IconAnim> icon;
};

float randf(float a, float b) { return engine::Engine::instance().random().rangeFloat(a, b); }

ToolsUI::PointSetter positionSetter(IconAnim* n) {
    // A tween may outlast its icon; the weak reference turns late steps into no-ops.
    engine::WeakRef<IconAnim> r(n);
    return [r](const glm::vec3& p) {
        if (r && !r->isDisposed()) r->setXY(p.x, p.y);
    };
}

}  // namespace

IconAnim::IconAnim() {
    setSize(1, 1);
    auto l = std::make_unique<engine::ui::Loader>();
    l->setPivot(0.5f, 0.5f, true);
    l->setAutoSize(true);
    loader = add(std::move(l));
}

std::unique_ptr<IconAnim> IconAnim::take(const std::string& key) {
    // Nothing is reset here: a pooled icon may still have the scale, alpha and image of its last
    // flight, so the taker sets what it needs.
    auto slot = Pool::Inst().getByKey<IconSlot>(key, false);
    if (slot && slot->icon) return std::move(slot->icon);
    return std::make_unique<IconAnim>();
}

void IconAnim::putBack(std::unique_ptr<IconAnim> icon, const std::string& key) {
    if (!icon || icon->isDisposed()) return;
    auto slot = std::make_shared<IconSlot>();
    slot->icon = std::move(icon);
    Pool::Inst().putByKey(key, slot);
}

void IconAnim::detachAndPool(IconAnim* icon, const std::string& key) {
    if (!icon || !icon->isAlive()) return;
    engine::ui::Component* p = icon->parent();
    // An icon without a parent is not pooled, as ownership is taken over from the parent.
    if (!p) return;
    std::unique_ptr<engine::ui::Node> n = p->removeChild(icon);
    putBack(std::unique_ptr<IconAnim>(static_cast<IconAnim*>(n.release())), key);
}

void IconAnim::setUrl(const std::string& url) {
    if (loader) loader->setUrl(url);
}

void IconAnim::loadFromAA(const std::string& res) { ObjExtentions::loadFromAA(loader, res); }

void IconAnim::bezierTo(float time, glm::vec3 from, glm::vec3 to, float, EmptyCallback callback) {
    auto t = ToolsUI::createBezier(time, from, to, positionSetter(this), 0.5f, 10);
    if (callback) t->onComplete(callback);
}

void IconAnim::burstOutAndJumpTo(float time, glm::vec2 fromPos, glm::vec2 toPos, float scale,
                                 EmptyCallback onFinish) {
    burstOutAndJumpTo1(0, time, fromPos, toPos, scale, std::move(onFinish));
}

void IconAnim::burstOutAndJumpTo1(float delayTime, float time, glm::vec2 fromPos, glm::vec2 toPos,
                                  float scale, EmptyCallback onFinish) {
    setScale(1.5f * scale, 1.5f * scale);
    setXY(fromPos.x, fromPos.y);
    // The angle runs from 0 to pi, so the burst goes into the half circle of growing y, 50 to 150
    // away.
    float a = randf(0, 314.15927f) / 100.0f;
    float r = randf(50, 150);
    glm::vec2 b = fromPos + r * glm::vec2(std::cos(a), std::sin(a));
    // Up to 0.2 s either way, so icons launched together spread out: time 0.6 gives 0.4 to 0.8.
    float t = time + 0.02f * randf(-10, 10);
    auto seq = Tweens::sequence();
    if (delayTime > 0) seq->appendInterval(delayTime);
    seq->append(UiTween::xyTo(this, b, 0.2f)->setEase(engine::Ease::OutSine).shared_from_this());
    auto curve =
        ToolsUI::createBezier(t, glm::vec3(b, 0), glm::vec3(toPos, 0), positionSetter(this), 0.3f, 10);
    curve->setEase(engine::Ease::Linear);
    seq->append(curve);
    // join runs the shrink from 1.5 * scale alongside the curve, not after it.
    seq->join(UiTween::scaleTo(this, glm::vec2(scale), t)->setEase(engine::Ease::OutQuad).shared_from_this());
    if (onFinish) seq->appendCallback(onFinish);
}

void IconAnim::burstOutAndJumpTo2(float delayTime, float time, glm::vec2 fromPos, glm::vec2 toPos,
                                  float scale, EmptyCallback onFinish) {
    setScale(1.5f * scale, 1.5f * scale);
    setXY(fromPos.x, fromPos.y);
    float t = time + 0.02f * randf(-10, 10);
    auto seq = Tweens::sequence();
    if (delayTime > 0) seq->appendInterval(delayTime);
    // The move takes 0.5 s whatever time is; time sets only the length of the shrink, and onFinish
    // waits for the longer of the two.
    seq->append(UiTween::xyTo(this, toPos, 0.5f)->setEase(engine::Ease::OutSine).shared_from_this());
    seq->join(UiTween::scaleTo(this, glm::vec2(scale), t)->setEase(engine::Ease::OutQuad).shared_from_this());
    if (onFinish) seq->appendCallback(onFinish);
}
