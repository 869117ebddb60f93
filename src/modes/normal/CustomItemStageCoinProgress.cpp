/*
 * Turns a coin count into a percentage of the current stage's limitScore and shows it on a bar. On
 * MSG_STAGE_COIN_PRO_REDUCE the bar is tweened from where it stands down to 0 over the seconds the
 * event carries. The fill, the drain and the reset write the same bar and do nothing if it was not
 * bound.
 */
#include "modes/normal/CustomItemStageCoinProgress.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/ProgressBar.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "modes/normal/mgrGame.h"

void CustomItemStageCoinProgress::getExportNodeNames() {
    progressStageCoin = dynamic_cast<engine::ui::ProgressBar*>(getChild("cc_progressStageCoin"));
    nodeIcon = getChild("cc_nodeIcon");
}

void CustomItemStageCoinProgress::onCreate() {
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE, this, [this](const std::any& d) {
        float t = eventValue<float>(d, 0.f);
        if (!progressStageCoin) return;
        engine::WeakRef<engine::ui::ProgressBar> bar(progressStageCoin);
        engine::Tweens::value(static_cast<float>(progressStageCoin->value()), 0.f, std::max(t, 0.f),
                              [bar](float v) {
                                  if (auto* b = bar.get()) b->setValue(v);
                              })
            ->setTarget(progressStageCoin);
    });
}

void CustomItemStageCoinProgress::fillData(int curNum) {
    if (!progressStageCoin) return;
    auto* row = db::get_stage_db(mgrGame::curStageId);
    int limit = row ? row->limitScore : 0;
    // With a limit of 200, 50 coins give 25 and 300 coins are held at 100. Testing the limit first
    // avoids a division by zero.
    float v =
        limit > 0 ? std::min(static_cast<float>(curNum) / static_cast<float>(limit) * 100.f, 100.f) : 0.f;
    progressStageCoin->setValue(std::max(v, 0.f));
}

void CustomItemStageCoinProgress::showChangeCoinEff(glm::vec3 from, int addNum, int allCoin) {
    flyIcons(from, addNum);
    fillData(allCoin);
}

void CustomItemStageCoinProgress::resetValue() {
    if (!progressStageCoin) return;
    // A drain still running would write its next value over the 0 set below.
    engine::Tweens::kill(progressStageCoin);
    progressStageCoin->setValue(0);
}

float CustomItemStageCoinProgress::value() const {
    return progressStageCoin ? static_cast<float>(progressStageCoin->value()) : 0.f;
}

CustomItemCounter::FlyIn CustomItemStageCoinProgress::flyIn() const {
    FlyIn f;
    f.iconUrl = "ui://base/imagecoin";
    f.iconPulse = 0;
    f.pulseLabel = false;
    return f;
}
