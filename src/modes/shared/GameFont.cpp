/*
 * Draws a number that is never below zero, either as text that pops on a change or as digit
 * models. setNum clamps and stores the value, then refreshNum redraws it for the current mode. In
 * digit mode each holder from addOneList carries a copy of every template, and refreshNum shows
 * the one that fits. Spare holders are hidden, not removed, when the number gets shorter.
 */
#include "modes/shared/GameFont.h"

#include <algorithm>

#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "modes/shared/RunUtil.h"

namespace {
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};
}  // namespace

void GameFont::start() {
    if (engine::TextMesh* t = text.get()) {
        t->color = kGreen;
        t->object()->setActive(bUseText);
    }
    if (!bUseText) loadDigits();
    // A number set before start() wins over initNum.
    if (num_ == 0 && initNum != 0) {
        num_ = std::max(initNum, 0);
        refreshNum();
    }
}

void GameFont::loadDigits() {
    digits_.assign(perfabList.size(), nullptr);
    // The callback may come after this component is gone, so it holds a weak reference.
    engine::WeakRef<GameFont> self(this);
    for (size_t i = 0; i < perfabList.size(); ++i) {
        RunAssets::loadTemplate(perfabList[i], 0, this, [self, i](RunAssets::TemplatePtr t) {
            GameFont* f = self.get();
            if (!f) return;
            f->digits_[i] = t;
            // Digits already drawn without their models are drawn again once all are there.
            if (++f->loaded_ == static_cast<int>(f->digits_.size())) {
                // refreshNum adds holders only when there are too few, and models are copied only
                // when a holder is made, so the old holders must go first.
                for (auto& l : f->list)
                    if (auto* r = l.numRoot.get()) r->destroyImmediate();
                f->list.clear();
                f->refreshNum();
            }
        });
    }
}

void GameFont::setNum(int value) {
    if (value == num_) return;
    num_ = std::max(value, 0);
    refreshNum();
}

void GameFont::refreshNum() {
    engine::TextMesh* t = text.get();
    if (t) t->object()->setActive(bUseText);
    if (bUseText) {
        if (!t) return;
        t->text = std::to_string(num_);
        // The text above is already right; the throttle limits only the pop, which lasts 0.03 +
        // 0.04 + 0.03 = 0.1 s, the same as the throttle's gap.
        if (RunUtil::throttle(lastPlayChangeTime, 0.1f)) {
            t->color = kWhite;
            engine::SceneObject* parent = t->object()->parent();
            if (!parent) return;
            auto seq = engine::Tweens::sequence();
            seq->setTarget(parent);
            auto up = engine::SceneTweens::scale(parent, 1.3f, 0.03f);
            up->setEase(engine::Ease::Linear);
            auto down = engine::SceneTweens::scale(parent, 1, 0.03f);
            down->setEase(engine::Ease::Linear);
            seq->append(up);
            seq->appendInterval(0.04f);
            seq->append(down);
            engine::WeakRef<engine::TextMesh> tr(t);
            seq->appendCallback([tr]() {
                if (auto* m = tr.get()) m->color = kGreen;
            });
        }
        return;
    }
    std::vector<int> digits;
    int v = num_;
    // Least significant digit first: 305 gives 5, 0, 3. The do-while lets 0 still give one digit.
    do {
        digits.push_back(v % 10);
        v /= 10;
    } while (v > 0);
    while (list.size() < digits.size()) addOneList();
    int count = static_cast<int>(digits.size());
    for (size_t l = 0; l < list.size(); ++l) {
        engine::SceneObject* root = list[l].numRoot.get();
        if (!root) continue;
        bool shown = static_cast<int>(l) < count;
        root->setActive(shown);
        if (!shown) continue;
        // For three digits, x is -0.6 for the units, 0 for the tens and 0.6 for the hundreds, so
        // the number stays centred at any length.
        root->setLocalPosition(glm::vec3(digitX(count, static_cast<int>(l)), 0, 0));
        // The node index is the digit's value, so perfabList must be in order from 0 to 9.
        for (size_t m = 0; m < list[l].numNodes.size(); ++m)
            if (auto* n = list[l].numNodes[m].get()) n->setActive(static_cast<int>(m) == digits[l]);
    }
}

void GameFont::addOneList() {
    OneNumAll one;
    engine::SceneObject* root = object()->createChild("numRoot");
    root->setLocalRotation(glm::quat(1, 0, 0, 0));
    root->setLocalScale(glm::vec3(1));
    one.numRoot.reset(root);
    for (auto& tpl : digits_) {
        engine::SceneObject* copy = RunAssets::instantiate(tpl, root);
        one.numNodes.emplace_back(copy);
    }
    list.push_back(std::move(one));
}
