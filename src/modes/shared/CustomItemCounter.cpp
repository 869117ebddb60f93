/*
 * Shows an item's number with its icon and animates gains into it. A gain sends pooled icons
 * towards the icon while a tween, started after a pause, rolls the number from what is on show to
 * the new total. Rolls are targeted at the counter, so a new roll or dispose() can cancel the one
 * in progress. Icons live in a panel or layer instead and may land after the counter is gone,
 * which is why callbacks go through weak references.
 */
#include "modes/shared/CustomItemCounter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/IEventHander.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/ItemChangeEvent.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"
#include "ui/base/UiTween.h"
#include "ui/common/IconAnim.h"

namespace {
float now() { return static_cast<float>(engine::Engine::instance().clock().time()); }
}  // namespace

void CustomItemCounter::bindCounter(const char* prefix) {
    std::string p(prefix);
    nodeIcon = getChild(p + "nodeIcon");
    labelNum = dynamic_cast<engine::ui::Text*>(getChild(p + "labelNum"));
}

// Remembers the number on show apart from amount, so a later roll can start from what the player
// sees.
void CustomItemCounter::writeLabel(int value) {
    shown_ = value;
    hasShown_ = true;
    if (labelNum) labelNum->setText(format(value));
}

// Before the first label is written there is nothing on show, so amount serves as the start.
int CustomItemCounter::rollStart() const { return hasShown_ ? shown_ : amount; }

void CustomItemCounter::actionToNum(int toNum) {
    // Cancels an earlier roll first; two at once would both write the label and amount.
    engine::Tweens::kill(this);
    engine::WeakRef<CustomItemCounter> self(this);
    engine::Tweens::valueInt(rollStart(), toNum, 0.5f, [self](int v) {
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
    // A negative time means no sound has played yet. Icons landing close together share one sound.
    if (lastPlaySoundTime >= 0 && t - lastPlaySoundTime <= 0.05f) return;
    lastPlaySoundTime = t;
    RunFeedback::playSound("10002");
}

int CustomItemCounter::itemAmount(const std::string& itemId) {
    if (mItem::Inst) return mItem::Inst->getItemAmount(itemId);
    // Without the item store (tests, tools) an item has its starting amount.
    auto* row = db::get_item_db(itemId);
    return row ? row->initCount : 0;
}

// The payload may carry the event as a pointer, a const pointer or a value; anything else is
// compared as text with the item id. A null event pointer matches nothing.
bool CustomItemCounter::isItemChange(const std::any& data, const std::string& itemId) {
    if (auto* e = eventData<ItemChangeEvent*>(data)) return *e && (*e)->itemId == itemId;
    if (auto* e = eventData<const ItemChangeEvent*>(data)) return *e && (*e)->itemId == itemId;
    if (auto* e = eventData<ItemChangeEvent>(data)) return e->itemId == itemId;
    return RunUtil::textPayload(data) == itemId;
}

namespace {
// The panel holding n: its ancestor right under one of the director's layers (null when none).
engine::ui::Component* panelOf(const engine::ui::Node* n) {
    // Climbs until the parent is one of the director's layers; the node reached is the panel, or
    // null if it isn't a Component.
    for (; n && n->parent(); n = n->parent())
        for (int i = 0; i < PANEL_LAYER::COUNT; ++i)
            if (n->parent() == Director::getLayer(i))
                return const_cast<engine::ui::Component*>(dynamic_cast<const engine::ui::Component*>(n));
    return nullptr;
}
}  // namespace

int CustomItemCounter::flyIcons(const FlyIcons& icons, glm::vec2 from, glm::vec2 to, std::function<void()> onArrive) {
    engine::ui::Component* layer = icons.inPanelOf ? panelOf(icons.inPanelOf) : nullptr;
    // Also the fallback when the node given is not inside any panel.
    if (!layer) layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    // Nothing flies here and onArrive is not called, so a caller waiting for a landing has to
    // check the returned count.
    if (!layer || icons.count <= 0) return 0;
    // Both points arrive in root space, but the icons are children of the layer and move in its
    // local space.
    glm::vec2 dst = layer->rootToLocal(to);
    glm::vec2 src = layer->rootToLocal(from);
    for (int i = 0; i < icons.count; ++i) {
        std::unique_ptr<IconAnim> owned = IconAnim::take(icons.poolKey);
        owned->setUrl(icons.iconUrl);
        owned->setScale(1, 1);
        owned->setAlpha(icons.alpha);
        IconAnim* icon = layer->add(std::move(owned));
        engine::WeakRef<IconAnim> ref(icon);
        // Runs once per icon, so onArrive fires as many times as icons land, not once for the
        // whole flight.
        auto arrive = [ref, key = icons.poolKey, onArrive] {
            IconAnim::detachAndPool(ref.get(), key);
            if (onArrive) onArrive();
        };
        if (icons.secondJump)
            icon->burstOutAndJumpTo2(i * 0.05f, 0.5f, src, dst, icons.endScale, arrive);
        else
            icon->burstOutAndJumpTo1(i * 0.05f, 0.5f, src, dst, icons.endScale, arrive);
    }
    return icons.count;
}

void CustomItemCounter::flyIcons(glm::vec3 from, int addNum) {
    FlyIn f = flyIn();
    FlyIcons icons{f.iconUrl,
                   std::clamp(addNum, f.minIcons, f.maxIcons),
                   f.iconScale,
                   IconAnim::POOL_KEY,
                   f.secondJump,
                   flyUnderDialogs ? this : nullptr,
                   flyUnderDialogs ? kRunFlyAlpha : 1};
    engine::WeakRef<CustomItemCounter> self(this);
    flyIcons(icons, glm::vec2(from), getIconGlobalPos(), [self, f] {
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
    });
}

void CustomItemCounter::showAddCoinEffect(glm::vec3 from, int addNum, int allCoin) {
    flyIcons(from, addNum);
    // Stops the previous roll, including its pending afterRoll(). The new one starts from the
    // number that roll had reached.
    engine::Tweens::kill(this);
    engine::WeakRef<CustomItemCounter> self(this);
    auto seq = engine::Tweens::sequence();
    // Holds the old number for half a second while the icons are in flight.
    seq->appendInterval(0.5f);
    seq->append(engine::Tweens::valueInt(rollStart(), allCoin, 0.3f, [self](int v) {
        if (auto* s = self.get()) {
            s->amount = v;
            s->writeLabel(v);
        }
    }));
    // Placed last in the sequence, so afterRoll() sees amount already at allCoin.
    seq->appendCallback([self] {
        if (auto* s = self.get()) s->afterRoll();
    });
    // Targeting the whole sequence lets a kill during the pause cancel the roll too.
    seq->setTarget(this);
}

void CustomItemCounter::dispose() {
    // Tweens and event subscriptions are dropped before the base class disposes of the component.
    engine::Tweens::kill(this);
    KVEventDispatcher::RemoveEvent(this);
    CustomComponent::dispose();
}

CustomItemCounter::FlyIn CustomItemCounter::powerFlyIn() {
    FlyIn f;
    f.minIcons = 3;
    f.maxIcons = 5;
    auto* row = db::get_item_db("10");
    f.iconUrl = row ? row->icon : "";
    f.iconScale = 0.7f;
    f.sound = false;
    f.secondJump = true;
    return f;
}
