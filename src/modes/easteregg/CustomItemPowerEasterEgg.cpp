/*
 * Turns the hero's power events into what the counter shows. An event that asks for the number at
 * once goes straight to the new total; the others send a fly-in of the added amount from the hit
 * towards that total.
 */
#include "modes/easteregg/CustomItemPowerEasterEgg.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/IEventHander.h"
#include "framework/data/db.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "ui/base/ToolsUI.h"

void CustomItemPowerEasterEgg::getExportNodeNames() { bindCounter("CC_"); }

void CustomItemPowerEasterEgg::onCreate() {
    fillData(0);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [](const std::any&) {});
}

void CustomItemPowerEasterEgg::fillData(int value) { writeLabel(value); }

std::string CustomItemPowerEasterEgg::format(int value) const { return "威力:" + std::to_string(value); }

CustomItemCounter::FlyIn CustomItemPowerEasterEgg::flyIn() const { return powerFlyIn(); }

void CustomItemPowerEasterEgg::feed(const std::any& powerEvent) {
    const GamePlayerAddPowerData* d = eventData<GamePlayerAddPowerData>(powerEvent);
    if (!d) return;
    if (d->bChangeNumAtOnce) {
        actionToNum(d->allPower);
        return;
    }
    // The hit is a world point, so the event's camera has to project it to the UI. Without a
    // camera the fly-in starts at the stage centre.
    glm::vec2 from = d->camera ? glm::vec2(ToolsUI::worldToUIScreenPoint(d->hitPos, d->camera)) : ToolsUI::stageCenter();
    showAddCoinEffect(glm::vec3(from, 0), d->addNum, d->allPower);
}
