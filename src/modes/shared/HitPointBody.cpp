/*
 * Turns a hit point count into what the player sees of a target. A changed count feeds two
 * refreshes: one works out how many segments stand and moves the pile with its top item, the other
 * writes the digits. The hit pulse runs apart from both and keeps only its own time stamp and
 * tween.
 */
#include "modes/shared/HitPointBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "modes/shared/GameFont.h"
#include "modes/shared/RunUtil.h"
#include "ui/common/CustomNumberScript.h"

using engine::SceneObject;

// Rounds up, so a body with few hit points left still shows a segment: 1 of 10 over 5 segments is
// ceil(0.5) = 1.
int HitPointBody::segmentsShown(int hp, int init, int n) {
    if (init <= 0) return 0;
    return static_cast<int>(
        std::ceil(static_cast<float>(hp) / static_cast<float>(init) * static_cast<float>(n)));
}

// Leaving 0 only stores the value, so the first filling needs its own refreshItem() and
// refreshText().
void HitPointBody::setHp(int value) {
    if (value == hp_) return;
    int previous = hp_;
    hp_ = std::max(value, 0);
    if (previous != 0) {
        refreshItem();
        refreshText();
    }
}

void HitPointBody::refreshItem() {
    int n = static_cast<int>(bedItems.size());
    int b = segmentsShown(hp_, initHp, n);
    if (maxShownSegments >= 0) b = std::clamp(b, 0, maxShownSegments);
    for (int i = 0; i < n; ++i) {
        SceneObject* seg = bedItems[i].get();
        if (!seg) continue;
        // With n = 5 and b = 3, entries 0 and 1 are hidden, 2 to 4 stand at 0, 0.14 and 0.28, and
        // the top item sits at 0.42.
        if (b + i < n) {
            seg->setActive(false);
        } else {
            glm::vec3 p = seg->localPosition();
            p.y = (b - n + i) * 0.14f;
            seg->setLocalPosition(p);
        }
    }
    if (SceneObject* top = topItem.get()) {
        glm::vec3 p = top->localPosition();
        p.y = b * 0.14f;
        top->setLocalPosition(p);
    }
}

void HitPointBody::refreshText() { writeNumber(numberScript.get(), hp_); }

void HitPointBody::writeNumber(SceneObject* num, int value) {
    if (!num) return;
    if (auto* font = num->getComponentInChildren<GameFont>(true)) {
        font->setNum(value);
    } else if (auto* text = num->getComponentInChildren<engine::TextMesh>(true)) {
        text->text = std::to_string(value);
    } else if (auto* digits = num->getComponentInChildren<CustomNumberScript>(true)) {
        digits->numberValue = std::to_string(value);
    }
}

void HitPointBody::playHitPulse() {
    if (!RunUtil::throttle(lastPlayHitScaleTime, 0.1f)) return;
    // Ended before the scale is read below: its onKill restores the base, so quick pulses do not
    // build on a swollen scale.
    if (hurtScale) hurtScale->kill(false);
    SceneObject* t = turnItem.get();
    if (!t) return;
    glm::vec3 base = t->localScale();
    engine::WeakRef<SceneObject> ref(t);
    auto seq = engine::Tweens::sequence();
    seq->setTarget(t);
    seq->append(engine::SceneTweens::scale(t, base * 1.05f, 0.05f));
    seq->append(engine::SceneTweens::scale(t, base, 0.05f));
    seq->onKill([ref, base]() {
        if (ref) ref->setLocalScale(base);
    });
    hurtScale = seq;
}
