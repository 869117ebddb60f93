/*
 * Draws a string as a row of cloned templates. awake() indexes the templates by name;
 * refreshShowNumber() clears the row and clones one template per character whenever the value
 * differs from the last one drawn.
 */
#include "ui/common/CustomNumberScript.h"

#include "engine/prefab/Prefab.h"
#include "engine/render/SpriteRenderer.h"

void CustomNumberScript::awake() {
    engine::SceneObject* origin = object()->findChild("originNumber");
    if (!origin) return;
    for (int i = 0; i < origin->childCount(); ++i) {
        engine::SceneObject* t = origin->child(i);
        originNumberObjectDict[t->name()] = engine::WeakRef<engine::SceneObject>(t);
    }
}

engine::SceneObject* CustomNumberScript::showNumber() const {
    return object() ? object()->findChild("showNumber") : nullptr;
}

void CustomNumberScript::refreshShowNumber(bool bForce) {
    engine::SceneObject* row = showNumber();
    if (originNumberObjectDict.empty()) {
        cleanOldShowing();
        return;
    }
    if (!row || (!bForce && numberValue == lastShowNumberValue)) return;
    lastShowNumberValue = numberValue;
    cleanOldShowing();
    row->setLocalScale(glm::vec3(fontScale));
    // One character is one byte here: digits and the signs the owners show.
    float n = static_cast<float>(numberValue.size());
    // Centre of the first character in a centred row. With width 0.23, gap 0.02 and 3 characters
    // the row is 0.73 wide, so x runs -0.25, 0, 0.25.
    float x = numberWidth / 2 - (numberWidth * n + xGap * (n - 1)) / 2;
    for (char ch : numberValue) {
        auto it = originNumberObjectDict.find(std::string(1, ch));
        if (it != originNumberObjectDict.end() && it->second) {
            engine::SceneObject* copy = engine::Prefab::clone(*it->second.get(), row);
            copy->setActive(true);
            for (auto* s : copy->getComponentsInChildren<engine::SpriteRenderer>(true))
                s->color = numberColor;
            copy->setLocalPosition(glm::vec3(x, 0, 0));
        }
        // Advances for a character without a template too, which leaves a blank of the same width.
        x += numberWidth + xGap;
    }
}

void CustomNumberScript::cleanOldShowing() {
    engine::SceneObject* row = showNumber();
    if (!row) return;
    // Backwards, because immediate destruction shortens the child list during the loop.
    for (int i = row->childCount() - 1; i >= 0; --i) row->child(i)->destroyImmediate();
}

void CustomNumberScript::resetNumber() {
    numberValue = "0";
    // Equal to numberValue, so the next update() leaves the row empty until the value changes or a
    // refresh is forced.
    lastShowNumberValue = "0";
    cleanOldShowing();
}
