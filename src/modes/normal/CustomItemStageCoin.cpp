/*
 * Writes a run's coins through the shared counter, where a negative count becomes 0, so the label
 * starts at 0. The target number beside it is set separately by setEnemyScore.
 */
#include "modes/normal/CustomItemStageCoin.h"

#include "engine/ui/Text.h"

void CustomItemStageCoin::getExportNodeNames() {
    bindCounter("CC_");
    labelStageTarget = dynamic_cast<engine::ui::Text*>(getChild("CC_labelStageTarget"));
}

void CustomItemStageCoin::onCreate() { fillData(-1); }

void CustomItemStageCoin::fillData(int value) { writeLabel(value < 0 ? 0 : value); }

void CustomItemStageCoin::setEnemyScore(int enemyScore) {
    if (labelStageTarget) labelStageTarget->setText(std::to_string(enemyScore));
}

CustomItemCounter::FlyIn CustomItemStageCoin::flyIn() const {
    FlyIn f;
    f.iconUrl = "ui://base/imagecoin";
    f.iconScale = 0.5f;
    return f;
}
