/*
 * Base of the item counters: shows a number, rolls it to a new value and flies icons from a point
 * on the screen to the counter. The icons and the roll run side by side and do not wait for each
 * other; fixed times make them look joined. Rolls are tied to the counter as their tween target,
 * so a new roll or dispose can cancel the running one. Callbacks hold weak references because the
 * counter may go away first.
 */
#include "modes/normal/CustomItemCounter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "modes/shared/RunFeedback.h"
#include "ui/base/UiTween.h"
#include "ui/common/IconAnim.h"

namespace {
float now() { return static_cast<float>(engine::Engine::instance().clock().time()); }
}  // namespace

void CustomItemCounter::bindCounter(const char* prefix) {
    std::string p(prefix);
    nodeIcon = getChild(p + "nodeIcon");
    // Null when the child is absent or is not a text; the label's users check for that.
    labelNum = dynamic_cast<engine::ui::Text*>(getChild(p + "labelNum"));
}

void CustomItemCounter::writeLabel(int value) {
    if (labelNum) labelNum->setText(format(value));
}

void CustomItemCounter::actionToNum(int toNum) {
    // Two rolls at once would fight over the label. amount follows each step, so the new roll
    // starts from the number the old one had reached.
    engine::Tweens::kill(this);
    engine::WeakRef<CustomItemCounter> self(this);
    engine::Tweens::valueInt(amount, toNum, 0.5f, [self](int v) {
        if (auto* s = self.get()) {
            s->amount = v;
            s->writeLabel(v);
        }
    })->setTarget(this);
}

glm::vec2 CustomItemCounter::getIconGlobalPos() const {
    return nodeIcon ? ObjExtentions::GetGlobalPosition(nodeIcon) : ObjExtentions::GetGlobalPosition(this);
}

void CustomItemCounter::playSound() {
    float t = now();
    // A negative time means no sound has played yet. Icons landing in a quick burst share sounds
    // instead of stacking them.
    if (lastPlaySoundTime >= 0 && t - lastPlaySoundTime <= 0.05f) return;
    lastPlaySoundTime = t;
    RunFeedback::playSound("10002");
}

void CustomItemCounter::flyIcons(glm::vec3 from, int addNum) {
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    if (!layer) return;
    FlyIn f = flyIn();
    // The number of icons is only for show: with limits of 3 and 10, 50 coins would fly 10 icons
    // and 1 coin would fly 3.
    int n = std::clamp(addNum, f.minIcons, f.maxIcons);
    // Both ends are turned into the layer's own coordinates because the icons become its children.
    glm::vec2 to = layer->rootToLocal(getIconGlobalPos());
    glm::vec2 src = layer->rootToLocal(glm::vec2(from));
    engine::WeakRef<CustomItemCounter> self(this);
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<IconAnim> owned = IconAnim::take(IconAnim::POOL_KEY);
        owned->setUrl(f.iconUrl);
        // An icon from the pool may still carry the scale and alpha of its last flight.
        owned->setScale(1, 1);
        owned->setAlpha(1);
        IconAnim* icon = layer->add(std::move(owned));
        engine::WeakRef<IconAnim> ref(icon);
        auto arrive = [self, ref, f] {
            // Done before the counter is checked, so the icon leaves the layer even when the
            // counter is gone.
            IconAnim::detachAndPool(ref.get(), IconAnim::POOL_KEY);
            CustomItemCounter* s = self.get();
            if (!s) return;
            if (f.iconPulse > 0 && s->nodeIcon) {
                auto seq = engine::Tweens::sequence();
                seq->append(UiTween::scaleTo(s->nodeIcon, glm::vec2(f.iconPulse), 0.1f));
                seq->append(UiTween::scaleTo(s->nodeIcon, glm::vec2(1), 0.1f));
            }
            if (f.pulseLabel && s->labelNum) {
                auto seq = engine::Tweens::sequence();
                seq->append(UiTween::scaleTo(s->labelNum, glm::vec2(1.1f), 0.1f));
                seq->append(UiTween::scaleTo(s->labelNum, glm::vec2(1), 0.1f));
            }
            if (f.sound) s->playSound();
        };
        if (f.secondJump)
            icon->burstOutAndJumpTo2(i * 0.05f, 0.5f, src, to, f.iconScale, arrive);
        else
            icon->burstOutAndJumpTo1(i * 0.05f, 0.5f, src, to, f.iconScale, arrive);
    }
}

void CustomItemCounter::showAddCoinEffect(glm::vec3 from, int addNum, int allCoin) {
    flyIcons(from, addNum);
    engine::Tweens::kill(this);
    engine::WeakRef<CustomItemCounter> self(this);
    auto seq = engine::Tweens::sequence();
    // Gives the first icons time to travel before the number starts to move.
    seq->appendInterval(0.5f);
    seq->append(engine::Tweens::valueInt(amount, allCoin, 0.3f, [self](int v) {
        if (auto* s = self.get()) {
            s->amount = v;
            s->writeLabel(v);
        }
    }));
    seq->appendCallback([self] {
        if (auto* s = self.get()) s->afterRoll();
    });
    // Without this target the kill calls would not find the sequence.
    seq->setTarget(this);
}

void CustomItemCounter::dispose() {
    engine::Tweens::kill(this);
    KVEventDispatcher::RemoveEvent(this);
    CustomComponent::dispose();
}
